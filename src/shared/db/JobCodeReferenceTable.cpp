/*
 * Builds the JobCodeReference description: "JOB CODE", with its space, and DESCRIPTION as text,
 * with no key and no index.
 */
#include "JobCodeReferenceTable.h"

namespace db {

Table jobCodeReferenceTable()
{
    using namespace jobcodereference;
    Table t;
    t.name = table;
    t.columns = {
        {JOB_CODE, ColumnType::Text, 0, false, {}},
        {DESCRIPTION, ColumnType::Text, 0, false, {}},
    };
    return t;
}

} // namespace db
