#include "VktContentsTable.h"

namespace db {

Table vktContentsTable()
{
    using namespace vktcontents;
    Table t;
    t.name = table;
    t.columns = {
        {Kit_Number, ColumnType::Integer, 0, false, {}},
        {Part_No, ColumnType::Text, 0, false, {}},
        {Description, ColumnType::Text, 0, false, {}},
        {Qty, ColumnType::Real, 0, false, {}},
    };
    // A kit's contents by its number; the kits holding a part number (scrambled, as stored).
    t.indexes = {{{Kit_Number}, false}, {{Part_No, Kit_Number}, false, true}};
    return t;
}

} // namespace db
