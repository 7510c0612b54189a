/*
 * Builds the schema of the temporary data table: a text version column and a date-time column.
 */
#include "TempDataTable.h"

namespace db {

Table tempDataTable()
{
    using namespace tempdata;
    Table t;
    t.name = table;
    t.columns = {
        {Version, ColumnType::Text, 50, false, {}},
        {Date, ColumnType::DateTime, 0, false, {}},
    };
    return t;
}

} // namespace db
