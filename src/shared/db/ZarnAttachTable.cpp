#include "ZarnAttachTable.h"

namespace db {

Table zarnAttachTable()
{
    using namespace zarnattach;
    Table t;
    t.name = table;
    t.columns = {
        {ATTACH_CODE, ColumnType::Text},
        {DESCRIPTION, ColumnType::Text},
        {PRICE, ColumnType::Real},
    };
    return t;
}

} // namespace db
