/*
 * Builds the schema description of the ZCODE table: three text columns for the maker code, model
 * designation and PM code.
 */
#include "ZcodeTable.h"

namespace db {

Table zcodeTable()
{
    using namespace zcode;
    Table t;
    t.name = table;
    t.columns = {
        {OEM, ColumnType::Text, 0, false, {}},
        {ModelDesignation, ColumnType::Text, 0, false, {}},
        {PMcode, ColumnType::Text, 0, false, {}},
    };
    return t;
}

} // namespace db
