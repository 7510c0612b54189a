#include "ChainsDataTable.h"

namespace db {

Table chainsDataTable()
{
    using namespace chainsdata;
    Table t;
    t.name = table;
    t.columns = {
        {OEM, ColumnType::Text},
        {Lift_chain_P_N, ColumnType::Text},
        {Bulk_chain_P_N, ColumnType::Text},
        {Cut_Length_Ft, ColumnType::Real},
        {Applied_Length_In, ColumnType::Real},
        {Applied_Length_Links, ColumnType::Real},
        {ANSI_standard, ColumnType::Text},
        {Price_Per_Foot, ColumnType::Real},
    };
    return t;
}

} // namespace db
