/*
 * Builds the Fluids description: part number and description as text, with no key and no index.
 */
#include "FluidsTable.h"

namespace db {

Table fluidsTable()
{
    using namespace fluids;
    Table t;
    t.name = table;
    t.columns = {
        {PartNo, ColumnType::Text, 0, false, {}},
        {Description, ColumnType::Text, 0, false, {}},
    };
    return t;
}

} // namespace db
