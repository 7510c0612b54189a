#include "ForkdataTable.h"

namespace db {

Table forkdataTable()
{
    using namespace forkdata;
    Table t;
    t.name = table;
    t.columns = {
        {Size_Inches, ColumnType::Text, 0, false, {}},
        {Size_Metric, ColumnType::Text, 0, false, {}},
        {Length, ColumnType::Real, 0, false, {}},
        {Part_No, ColumnType::Text, 0, false, {}},
        {Cat, ColumnType::Text, 0, false, {}},
        {Taper, ColumnType::Text, 0, false, {}},
        {Type, ColumnType::Text, 0, false, {}},
        {Class, ColumnType::Text, 0, false, {}},
        {Capacity, ColumnType::Real, 0, false, {}},
        {Tip_No, ColumnType::Text, 0, false, {}},
        {OD, ColumnType::Text, 0, false, {}},
        {ID, ColumnType::Text, 0, false, {}},
        {Inset_Offset, ColumnType::Text, 0, false, {}},
        {Shaft_Ht, ColumnType::Text, 0, false, {}},
        {DlrNet, ColumnType::Real, 0, false, {}},
        {Con_List, ColumnType::Real, 0, false, {}},
    };
    // The fork lookup's sizes, then lengths of a size, then forks of a size and length, by inch or
    // metric size.
    t.indexes = {{{Size_Inches, Length, Part_No}, false}, {{Size_Metric, Length, Part_No}, false}, {{Size_Inches, Size_Metric}, false}};
    return t;
}

} // namespace db
