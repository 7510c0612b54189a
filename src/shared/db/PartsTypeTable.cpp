#include "PartsTypeTable.h"

namespace db {

Table partsTypeTable()
{
    using namespace partstype;
    Table t;
    t.name = table;
    t.columns = {
        {Type_Code, ColumnType::Text},
        {Type_Desc, ColumnType::Text},
    };
    return t;
}

} // namespace db
