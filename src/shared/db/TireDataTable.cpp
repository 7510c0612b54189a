#include "TireDataTable.h"

namespace db {

Table tireDataTable()
{
    using namespace tiredata;
    Table t;
    t.name = table;
    t.columns = {
        {Type, ColumnType::Text},
        {Size, ColumnType::Text},
        {Rim_Ply, ColumnType::Text},
        {PN, ColumnType::Text},
        {Desc, ColumnType::Text},
        {DN, ColumnType::Real},
        {CL, ColumnType::Real},
    };
    return t;
}

} // namespace db
