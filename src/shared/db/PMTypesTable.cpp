#include "PMTypesTable.h"

namespace db {

Table pmTypesTable()
{
    using namespace pmtypes;
    Table t;
    t.name = table;
    t.columns = {
        {PMType, ColumnType::Text},
        {Description, ColumnType::Text},
    };
    return t;
}

} // namespace db
