/*
 * Builds the template lines table: the template key RepID and CreationTime, then the shared
 * part-line columns in their order.
 */
#include "PMJobDefinitionTable.h"
#include "PMPartLineColumns.h"

namespace db {

Table pmJobDefinitionTable()
{
    using namespace pmjobdefinition;
    Table t;
    t.name = table;
    t.columns = {
        {RepID, ColumnType::SmallInt, 0, false, {}},
        {CreationTime, ColumnType::DateTime, 0, false, {}},
    };
    for (const Column& c : pmPartLineColumns())
        t.columns.push_back(c);
    // Finds a template's lines by its key.
    t.indexes = {{{RepID, CreationTime}, false}};
    return t;
}

} // namespace db
