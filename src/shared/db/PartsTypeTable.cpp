/*
 * Builds the PartsType schema: two text columns whose names contain spaces, with no key or index.
 */
#include "PartsTypeTable.h"

namespace db {

Table partsTypeTable()
{
    using namespace partstype;
    Table t;
    t.name = table;
    t.columns = {
        {Type_Code, ColumnType::Text, 0, false, {}},
        {Type_Desc, ColumnType::Text, 0, false, {}},
    };
    return t;
}

} // namespace db
