#include "ZarnCostTable.h"

namespace db {

Table zarnCostTable()
{
    using namespace zarncost;
    Table t;
    t.name = table;
    t.columns = {
        {MODEL, ColumnType::Text},
        {FAMILY, ColumnType::Text},
        {COST, ColumnType::Real},
    };
    return t;
}

} // namespace db
