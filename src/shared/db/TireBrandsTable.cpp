#include "TireBrandsTable.h"

namespace db {

Table tireBrandsTable()
{
    using namespace tirebrands;
    Table t;
    t.name = table;
    t.columns = {
        {Brand, ColumnType::Text},
    };
    return t;
}

} // namespace db
