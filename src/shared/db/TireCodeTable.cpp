#include "TireCodeTable.h"

namespace db {

Table tireCodeTable()
{
    using namespace tirecode;
    Table t;
    t.name = table;
    t.columns = {
        {Code, ColumnType::Text},
        {Desc, ColumnType::Text},
    };
    return t;
}

} // namespace db
