#include "VktTypesTable.h"

namespace db {

Table vktTypesTable()
{
    using namespace vkttypes;
    Table t;
    t.name = table;
    t.columns = {
        {VktCode, ColumnType::Integer},
        {VktType, ColumnType::Text},
    };
    return t;
}

} // namespace db
