#include "TorvanModelsTable.h"

namespace db {

Table torvanModelsTable()
{
    using namespace torvanmodels;
    Table t;
    t.name = table;
    t.columns = {
        {MODEL, ColumnType::Text},
        {BRAND, ColumnType::Text},
        {CODE, ColumnType::Text},
    };
    return t;
}

} // namespace db
