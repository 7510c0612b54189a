#include "ServLaborTable.h"

namespace db {

Table servLaborTable()
{
    using namespace servlabor;
    Table t;
    t.name = table;
    t.columns = {
        {JobCode, ColumnType::Text, 7, false, {}},
        {LaborHours, ColumnType::Real, 0, false, {}},
    };
    // One guide per code: the job window's save is an upsert on it.
    t.indexes = {{{JobCode}, true}};
    return t;
}

} // namespace db
