#include "ModelRangeTable.h"

namespace db {

Table modelRangeTable()
{
    using namespace tblmodelrange;
    Table t;
    t.name = table;
    t.columns = {
        {BrandId, ColumnType::Text},
        {CODE, ColumnType::Text},
        {ModelRange, ColumnType::Text},
    };
    return t;
}

} // namespace db
