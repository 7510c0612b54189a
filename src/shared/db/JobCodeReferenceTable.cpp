#include "JobCodeReferenceTable.h"

namespace db {

Table jobCodeReferenceTable()
{
    using namespace jobcodereference;
    Table t;
    t.name = table;
    t.columns = {
        {JOB_CODE, ColumnType::Text},
        {DESCRIPTION, ColumnType::Text},
    };
    return t;
}

} // namespace db
