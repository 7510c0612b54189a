#include "AppointmentsTable.h"

namespace db {

Table appointmentsTable()
{
    using namespace appointments;
    Table t;
    t.name = table;
    // No statement names the key; the book's grid needs one to update the row it shows.
    t.key = AppointID;
    t.concurTs = true;
    t.columns = {
        {AppointID, ColumnType::AutoKey, 0, false, {}},
        {AppointDate, ColumnType::DateTime, 0, false, {}},
        {AppointTime, ColumnType::Text, 8, false, {}},
        {AppointType, ColumnType::SmallInt, 0, false, {}},
        {AppointNotes, ColumnType::Text, 255, false, {}},
        {Sched, ColumnType::SmallInt, 0, false, {}},
    };
    t.indexes = {{{AppointDate}, false}};
    return t;
}

} // namespace db
