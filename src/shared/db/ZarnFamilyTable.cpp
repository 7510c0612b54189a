/*
 * Builds the zarnfamily schema: FAMILY and DESCRIPTION as text, with no key or index.
 */
#include "ZarnFamilyTable.h"

namespace db {

Table zarnFamilyTable()
{
    using namespace zarnfamily;
    Table t;
    t.name = table;
    t.columns = {
        {FAMILY, ColumnType::Text, 0, false, {}},
        {DESCRIPTION, ColumnType::Text, 0, false, {}},
    };
    return t;
}

} // namespace db
