#include "VktContentsTable.h"

namespace db {

Table vktContentsTable()
{
    using namespace vktcontents;
    Table t;
    t.name = table;
    t.columns = {
        {Kit_Number, ColumnType::Integer},
        {Part_No, ColumnType::Text},
        {Description, ColumnType::Text},
        {Qty, ColumnType::Real},
    };
    return t;
}

} // namespace db
