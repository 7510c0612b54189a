/*
 * Builds the schema of tblModelRange: three text columns for the brand code, the code and the
 * range, with no key or index.
 */
#include "ModelRangeTable.h"

namespace db {

Table modelRangeTable()
{
    using namespace tblmodelrange;
    Table t;
    t.name = table;
    t.columns = {
        {BrandId, ColumnType::Text, 0, false, {}},
        {CODE, ColumnType::Text, 0, false, {}},
        {ModelRange, ColumnType::Text, 0, false, {}},
    };
    return t;
}

} // namespace db
