/*
 * Builds the COST schema: MODEL and FAMILY as text and COST as Real, with no key or index.
 */
#include "ZarnCostTable.h"

namespace db {

Table zarnCostTable()
{
    using namespace zarncost;
    Table t;
    t.name = table;
    t.columns = {
        {MODEL, ColumnType::Text, 0, false, {}},
        {FAMILY, ColumnType::Text, 0, false, {}},
        {COST, ColumnType::Real, 0, false, {}},
    };
    return t;
}

} // namespace db
