/*
 * Builds the schema of the make_codes table: two text columns, with no key or index.
 */
#include "MakeCodesTable.h"

namespace db {

Table makeCodesTable()
{
    using namespace makecodes;
    Table t;
    t.name = table;
    t.columns = {
        {Make_code, ColumnType::Text, 0, false, {}},
        {Make_name, ColumnType::Text, 0, false, {}},
    };
    return t;
}

} // namespace db
