/*
 * Builds the two-column XwFOU schema, both text, and sets no key or index.
 */
#include "XwFouTable.h"

namespace db {

Table xwFouTable()
{
    using namespace xwfou;
    Table t;
    t.name = table;
    t.columns = {
        {Job_Code, ColumnType::Text, 0, false, {}},
        {Description, ColumnType::Text, 0, false, {}},
    };
    return t;
}

} // namespace db
