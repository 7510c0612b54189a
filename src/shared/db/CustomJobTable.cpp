#include "CustomJobTable.h"

namespace db {

Table customJobTable()
{
    using namespace customjob;
    Table t;
    t.name = table;
    // The re-pricing grid shows "select *" column by column in this order.
    t.columns = {
        {JobNum, ColumnType::Integer, 0, true, {}},
        {Mfr, ColumnType::Text, 3, false, {}},
        {PartNum, ColumnType::Text, 30, false, {}},
        {Descrip, ColumnType::Text, 50, false, {}},
        {Qty, ColumnType::Real, 0, false, {}},
        {Price, ColumnType::Real, 0, false, {}},
    };
    t.indexes = {{{JobNum}, false}};
    return t;
}

} // namespace db
