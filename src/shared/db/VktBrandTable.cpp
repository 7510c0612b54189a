#include "VktBrandTable.h"

namespace db {

Table vktBrandTable()
{
    using namespace vktbrand;
    Table t;
    t.name = table;
    t.columns = {
        {Code, ColumnType::Text, 0, false, {}},
        {Brand_Name, ColumnType::Text, 0, false, {}},
    };
    return t;
}

} // namespace db
