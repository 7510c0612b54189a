#include "FluidsTable.h"

namespace db {

Table fluidsTable()
{
    using namespace fluids;
    Table t;
    t.name = table;
    t.columns = {
        {PartNo, ColumnType::Text},
        {Description, ColumnType::Text},
    };
    return t;
}

} // namespace db
