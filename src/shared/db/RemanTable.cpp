#include "RemanTable.h"

namespace db {

Table remanTable()
{
    using namespace reman;
    Table t;
    t.name = table;
    t.columns = {
        {PN, ColumnType::Text},
        {Desc, ColumnType::Text},
        {StatusInfo, ColumnType::Text},
        {Cost, ColumnType::Real},
        {Core, ColumnType::Real},
    };
    return t;
}

} // namespace db
