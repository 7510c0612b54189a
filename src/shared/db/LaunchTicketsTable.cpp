/*
 * Builds the LaunchTickets description, with a unique index so each ticket hash is stored at most
 * once, and a plain index on issued.
 */
#include "LaunchTicketsTable.h"

namespace db {

Table launchTicketsTable()
{
    using namespace launchtickets;
    Table t;
    t.name = table;
    t.columns = {
        {ticket, ColumnType::Text, 64},
        {UserID, ColumnType::Integer},
        {issued, ColumnType::DateTime},
    };
    t.indexes = {{{ticket}, true}, {{issued}, false}};
    return t;
}

} // namespace db
