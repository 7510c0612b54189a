#include "JobsTable.h"

namespace db {

Table jobsTable()
{
    using namespace jobs;
    Table t;
    t.name = table;
    t.columns = {
        {MODEL, ColumnType::Text},
        {TYPE, ColumnType::Text},
        {JOB_TITLE, ColumnType::Text},
        {SPECIAL_INS, ColumnType::Memo},
        {JOB_CODE, ColumnType::Text},
    };
    return t;
}

} // namespace db
