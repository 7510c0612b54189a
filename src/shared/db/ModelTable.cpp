/*
 * Builds the schema of the MODEL table: three text columns, with no key or index.
 */
#include "ModelTable.h"

namespace db {

Table modelTable()
{
    using namespace model;
    Table t;
    t.name = table;
    t.columns = {
        {BRAND, ColumnType::Text, 0, false, {}},
        {CODE, ColumnType::Text, 0, false, {}},
        {MODEL, ColumnType::Text, 0, false, {}},
    };
    return t;
}

} // namespace db
