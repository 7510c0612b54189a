/*
 * Builds the generic parts template table: five text columns and a real Qty, with no key or index.
 */
#include "PMJobTemplateTable.h"

namespace db {

// The columns come in the same order as pmPartLineColumns, but every size here is 0.
Table pmJobTemplateTable()
{
    using namespace pmjobtemplate;
    Table t;
    t.name = table;
    t.columns = {
        {PMType, ColumnType::Text, 0, false, {}},
        {Mfr, ColumnType::Text, 0, false, {}},
        {PartNo, ColumnType::Text, 0, false, {}},
        {Description, ColumnType::Text, 0, false, {}},
        {PartType, ColumnType::Text, 0, false, {}},
        {Qty, ColumnType::Real, 0, false, {}},
    };
    return t;
}

} // namespace db
