#include "XwTwoTable.h"

namespace db {

Table xwTwoTable()
{
    using namespace xwtwo;
    Table t;
    t.name = table;
    t.columns = {
        {Job_Code, ColumnType::Text},
        {PART_Num, ColumnType::Text},
        {PART_DESCRIPTION, ColumnType::Text},
        {Comments, ColumnType::Memo},
        {xw_qty, ColumnType::Real},
        {Dealer_Qty, ColumnType::Real},
        {Consumer_List, ColumnType::Real},
    };
    return t;
}

} // namespace db
