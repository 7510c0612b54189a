/*
 * Describes the read-only series-code table: one text column of length 16 with a non-unique index.
 */
#include "SeriesCodeTable.h"

namespace db {

Table seriesCodeTable()
{
    using namespace tblseriescode;
    Table t;
    t.name = table;
    t.columns = {
        {SeriesCode, ColumnType::Text, 16, false, {}},
    };
    t.indexes = {{{SeriesCode}, false}};
    return t;
}

} // namespace db
