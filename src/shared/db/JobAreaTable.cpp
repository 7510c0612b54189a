/*
 * Builds the jobarea description: CODE and DESCRIPTION as text, with no key and no index.
 */
#include "JobAreaTable.h"

namespace db {

Table jobAreaTable()
{
    using namespace jobarea;
    Table t;
    t.name = table;
    t.columns = {
        {CODE, ColumnType::Text, 0, false, {}},
        {DESCRIPTION, ColumnType::Text, 0, false, {}},
    };
    return t;
}

} // namespace db
