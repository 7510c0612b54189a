/*
 * Builds the PMJobIndex schema: five option columns, then the template key RepID and CreationTime.
 */
#include "PMJobIndexTable.h"

namespace db {

Table pmJobIndexTable()
{
    using namespace pmjobindex;
    Table t;
    t.name = table;
    t.columns = {
        {PMcode, ColumnType::Text, 0, false, {}},
        {Engine, ColumnType::Text, 0, false, {}},
        {FuelType, ColumnType::SmallInt, 0, false, {}},
        {IgnitionType, ColumnType::SmallInt, 0, false, {}},
        {TransType, ColumnType::SmallInt, 0, false, {}},
        {RepID, ColumnType::SmallInt, 0, false, {}},
        {CreationTime, ColumnType::DateTime, 0, false, {}},
    };
    // The first index finds a template by its five options. The second leads from a template's key
    // to its row.
    t.indexes = {{{PMcode, Engine, FuelType, IgnitionType, TransType}, false}, {{RepID, CreationTime}, false}};
    return t;
}

} // namespace db
