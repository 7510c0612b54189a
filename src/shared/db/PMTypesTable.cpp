/*
 * Builds the PMTypes schema: two text columns, with no key or index.
 */
#include "PMTypesTable.h"

namespace db {

Table pmTypesTable()
{
    using namespace pmtypes;
    Table t;
    t.name = table;
    t.columns = {
        {PMType, ColumnType::Text, 0, false, {}},
        {Description, ColumnType::Text, 0, false, {}},
    };
    return t;
}

} // namespace db
