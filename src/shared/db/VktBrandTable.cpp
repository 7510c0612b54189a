#include "VktBrandTable.h"

namespace db {

Table vktBrandTable()
{
    using namespace vktbrand;
    Table t;
    t.name = table;
    t.columns = {
        {Code, ColumnType::Text},
        {Brand_Name, ColumnType::Text},
    };
    return t;
}

} // namespace db
