#include "ZarnFamilyTable.h"

namespace db {

Table zarnFamilyTable()
{
    using namespace zarnfamily;
    Table t;
    t.name = table;
    t.columns = {
        {FAMILY, ColumnType::Text},
        {DESCRIPTION, ColumnType::Text},
    };
    return t;
}

} // namespace db
