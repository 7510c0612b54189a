#include "VktTypesTable.h"

namespace db {

Table vktTypesTable()
{
    using namespace vkttypes;
    Table t;
    t.name = table;
    t.columns = {
        {VktCode, ColumnType::Integer, 0, false, {}},
        {VktType, ColumnType::Text, 0, false, {}},
    };
    return t;
}

} // namespace db
