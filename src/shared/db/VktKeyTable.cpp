/*
 * Builds the one-column VKTkey schema; it sets no key or index.
 */
#include "VktKeyTable.h"

namespace db {

Table vktKeyTable()
{
    using namespace vktkey;
    Table t;
    t.name = table;
    t.columns = {
        {Key, ColumnType::Text, 0, false, {}},
    };
    return t;
}

} // namespace db
