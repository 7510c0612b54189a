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
    // The tire lookup reads the codes its descriptions use, not the whole list.
    t.indexes = {{{Code}, false}};
    return t;
}

} // namespace db
