#include "ChainsDataTable.h"

namespace db {

Table chainsDataTable()
{
    using namespace chainsdata;
    Table t;
    t.name = table;
    t.columns = {
        {OEM, ColumnType::Text, 0, false, {}},
        {Lift_chain_P_N, ColumnType::Text, 0, false, {}},
        {Bulk_chain_P_N, ColumnType::Text, 0, false, {}},
        {Cut_Length_Ft, ColumnType::Real, 0, false, {}},
        {Applied_Length_In, ColumnType::Real, 0, false, {}},
        {Applied_Length_Links, ColumnType::Real, 0, false, {}},
        {ANSI_standard, ColumnType::Text, 0, false, {}},
        {Price_Per_Foot, ColumnType::Real, 0, false, {}},
    };
    // The chain lookup's three pick lists and its searches; a maker's rows keep the table's order.
    t.indexes = {{{OEM}, false}, {{Bulk_chain_P_N}, false}, {{ANSI_standard}, false},
                 {{Bulk_chain_P_N}, false, false, false, true}};
    return t;
}

} // namespace db
