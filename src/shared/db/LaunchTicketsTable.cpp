#include "LaunchTicketsTable.h"

namespace db {

Table launchTicketsTable()
{
    using namespace launchtickets;
    Table t;
    t.name = table;
    t.columns = {
        {ticket, ColumnType::Text, 64, true},
        {UserID, ColumnType::Integer, 0, true},
        {issued, ColumnType::DateTime, 0, true},
    };
    t.indexes = {{{ticket}, true}, {{issued}, false}};
    return t;
}

} // namespace db
