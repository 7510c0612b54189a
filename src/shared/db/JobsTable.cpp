/*
 * Builds the Jobs description: model, type, title and job code as text and the special
 * instructions as memo, with no key and no index.
 */
#include "JobsTable.h"

namespace db {

Table jobsTable()
{
    using namespace jobs;
    Table t;
    t.name = table;
    t.columns = {
        {MODEL, ColumnType::Text, 0, false, {}},
        {TYPE, ColumnType::Text, 0, false, {}},
        {JOB_TITLE, ColumnType::Text, 0, false, {}},
        {SPECIAL_INS, ColumnType::Memo, 0, false, {}},
        {JOB_CODE, ColumnType::Text, 0, false, {}},
    };
    return t;
}

} // namespace db
