#include "JobAreaTable.h"

namespace db {

Table jobAreaTable()
{
    using namespace jobarea;
    Table t;
    t.name = table;
    t.columns = {
        {CODE, ColumnType::Text},
        {DESCRIPTION, ColumnType::Text},
    };
    return t;
}

} // namespace db
