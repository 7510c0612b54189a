#include "ServJobsTable.h"

namespace db {

Table servJobsTable()
{
    using namespace servjobs;
    Table t;
    t.name = table;
    // Rows are found by code and sub-code; the key lets the editor's update name one row with
    // its row version.
    t.key = ServJobID;
    t.concurTs = true;
    t.columns = {
        {JobCode, ColumnType::Text, 2, false, {}},
        {JobSubCode, ColumnType::SmallInt, 0, false, {}},
        {jobtitle, ColumnType::Text, 0, false, {}},
        {JobDescription, ColumnType::Memo, 7850, false, {}},
        {ServJobID, ColumnType::AutoKey, 0, false, {}},
    };
    t.indexes = {{{JobCode, JobSubCode}, true}};
    return t;
}

} // namespace db
