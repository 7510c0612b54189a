/*
 * Builds the schema entry for the brand table: its name and four columns, one whole number and
 * three texts.
 */
#include "BrandTable.h"

namespace db {

Table brandTable()
{
    using namespace tblbrand;
    Table t;
    t.name = table;
    t.columns = {
        {BrandId, ColumnType::Integer, 0, false, {}},
        {MakeCode, ColumnType::Text, 0, false, {}},
        {BrandName, ColumnType::Text, 0, false, {}},
        {Brand, ColumnType::Text, 0, false, {}},
    };
    return t;
}

} // namespace db
