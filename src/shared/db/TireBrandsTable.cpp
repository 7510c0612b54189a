/*
 * Builds the one-column TireBrands schema; it sets no key or index.
 */
#include "TireBrandsTable.h"

namespace db {

Table tireBrandsTable()
{
    using namespace tirebrands;
    Table t;
    t.name = table;
    t.columns = {
        {Brand, ColumnType::Text, 0, false, {}},
    };
    return t;
}

} // namespace db
