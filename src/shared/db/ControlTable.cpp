/*
 * Describes the Control table as one Code text column, with no key or indexes assigned.
 */
#include "ControlTable.h"

namespace db {

Table controlTable()
{
    using namespace control;
    Table t;
    t.name = table;
    t.columns = {
        {Code, ColumnType::Text, 0, false, {}},
    };
    return t;
}

} // namespace db
