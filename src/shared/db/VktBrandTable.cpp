#include "VktBrandTable.h"

namespace db {

Table vktBrandTable()
{
    using namespace vktbrand;
    Table t;
    t.name = table;
    t.columns = {
        {Code, ColumnType::Text, 0, false, {}},
        {Brand_Name, ColumnType::Text, 0, false, {}},
    };
    // Brands are found by their scrambled name and joined by their code, both compared as stored.
    t.indexes = {{{Brand_Name}, false, true}, {{Code}, false, true}};
    return t;
}

} // namespace db
