/*
 * Builds the XwTWO schema: job code, part number and description as text, a Memo comment, and
 * three Real columns. It sets no key or index.
 */
#include "XwTwoTable.h"

namespace db {

Table xwTwoTable()
{
    using namespace xwtwo;
    Table t;
    t.name = table;
    t.columns = {
        {Job_Code, ColumnType::Text, 0, false, {}},
        {PART_Num, ColumnType::Text, 0, false, {}},
        {PART_DESCRIPTION, ColumnType::Text, 0, false, {}},
        {Comments, ColumnType::Memo, 0, false, {}},
        {xw_qty, ColumnType::Real, 0, false, {}},
        {Dealer_Qty, ColumnType::Real, 0, false, {}},
        {Consumer_List, ColumnType::Real, 0, false, {}},
    };
    return t;
}

} // namespace db
