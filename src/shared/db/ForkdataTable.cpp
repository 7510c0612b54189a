#include "ForkdataTable.h"

namespace db {

Table forkdataTable()
{
    using namespace forkdata;
    Table t;
    t.name = table;
    t.columns = {
        {Size_Inches, ColumnType::Text},
        {Size_Metric, ColumnType::Text},
        {Length, ColumnType::Real},
        {Part_No, ColumnType::Text},
        {Cat, ColumnType::Text},
        {Taper, ColumnType::Text},
        {Type, ColumnType::Text},
        {Class, ColumnType::Text},
        {Capacity, ColumnType::Real},
        {Tip_No, ColumnType::Text},
        {OD, ColumnType::Text},
        {ID, ColumnType::Text},
        {Inset_Offset, ColumnType::Text},
        {Shaft_Ht, ColumnType::Text},
        {DlrNet, ColumnType::Real},
        {Con_List, ColumnType::Real},
    };
    return t;
}

} // namespace db
