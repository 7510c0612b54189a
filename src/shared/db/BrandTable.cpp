#include "BrandTable.h"

namespace db {

Table brandTable()
{
    using namespace tblbrand;
    Table t;
    t.name = table;
    t.columns = {
        {BrandId, ColumnType::Integer},
        {MakeCode, ColumnType::Text},
        {BrandName, ColumnType::Text},
        {Brand, ColumnType::Text},
    };
    return t;
}

} // namespace db
