/*
 * Builds the TorvanModels schema: three text columns with MODEL first, and it sets no key, row
 * version or index.
 */
#include "TorvanModelsTable.h"

namespace db {

Table torvanModelsTable()
{
    using namespace torvanmodels;
    Table t;
    t.name = table;
    t.columns = {
        {MODEL, ColumnType::Text, 0, false, {}},
        {BRAND, ColumnType::Text, 0, false, {}},
        {CODE, ColumnType::Text, 0, false, {}},
    };
    return t;
}

} // namespace db
