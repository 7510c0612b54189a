#include "MakeCodesTable.h"

namespace db {

Table makeCodesTable()
{
    using namespace makecodes;
    Table t;
    t.name = table;
    t.columns = {
        {Make_code, ColumnType::Text},
        {Make_name, ColumnType::Text},
    };
    return t;
}

} // namespace db
