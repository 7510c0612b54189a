#include "ModelTable.h"

namespace db {

Table modelTable()
{
    using namespace model;
    Table t;
    t.name = table;
    t.columns = {
        {BRAND, ColumnType::Text},
        {CODE, ColumnType::Text},
        {MODEL, ColumnType::Text},
    };
    return t;
}

} // namespace db
