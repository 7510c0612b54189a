#include "TireDataTable.h"

namespace db {

Table tireDataTable()
{
    using namespace tiredata;
    Table t;
    t.name = table;
    t.columns = {
        {Type, ColumnType::Text, 0, false, {}},
        {Size, ColumnType::Text, 0, false, {}},
        {Rim_Ply, ColumnType::Text, 0, false, {}},
        {PN, ColumnType::Text, 0, false, {}},
        {Desc, ColumnType::Text, 0, false, {}},
        {DN, ColumnType::Real, 0, false, {}},
        {CL, ColumnType::Real, 0, false, {}},
    };
    // The tire lookup narrows by type, size and rim in turn and lists part numbers.
    t.indexes = {{{Type, Size, Rim_Ply, PN}, false}};
    return t;
}

} // namespace db
