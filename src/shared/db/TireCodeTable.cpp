#include "TireCodeTable.h"

namespace db {

Table tireCodeTable()
{
    using namespace tirecode;
    Table t;
    t.name = table;
    t.columns = {
        {Code, ColumnType::Text, 0, false, {}},
        {Desc, ColumnType::Text, 0, false, {}},
    };
    return t;
}

} // namespace db
