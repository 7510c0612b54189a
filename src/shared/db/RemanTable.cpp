#include "RemanTable.h"

namespace db {

Table remanTable()
{
    using namespace reman;
    Table t;
    t.name = table;
    t.columns = {
        {PN, ColumnType::Text, 0, false, {}},
        {Desc, ColumnType::Text, 0, false, {}},
        {StatusInfo, ColumnType::Text, 0, false, {}},
        {Cost, ColumnType::Real, 0, false, {}},
        {Core, ColumnType::Real, 0, false, {}},
    };
    // The reman lookup finds part numbers containing the searched number anywhere.
    t.indexes = {{{PN}, false, false, true}, {{StatusInfo}, false, false, true}};
    return t;
}

} // namespace db
