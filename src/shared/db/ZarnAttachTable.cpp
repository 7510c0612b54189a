/*
 * Builds the ATTACH schema: two text columns and a Real PRICE, with no key or index.
 */
#include "ZarnAttachTable.h"

namespace db {

Table zarnAttachTable()
{
    using namespace zarnattach;
    Table t;
    t.name = table;
    t.columns = {
        {ATTACH_CODE, ColumnType::Text, 0, false, {}},
        {DESCRIPTION, ColumnType::Text, 0, false, {}},
        {PRICE, ColumnType::Real, 0, false, {}},
    };
    return t;
}

} // namespace db
