#pragma once
#include "Schema.h"

namespace db {

// One-time tickets with which the launcher hands a checked log-in to a program it starts.
namespace launchtickets {
inline const QString table = QStringLiteral("LaunchTickets");
inline const QString ticket = QStringLiteral("ticket");   // SHA-256 of the ticket, never the ticket
inline const QString UserID = QStringLiteral("UserID");   // the Users row whose log-in was checked
inline const QString issued = QStringLiteral("issued");
} // namespace launchtickets

Table launchTicketsTable();

} // namespace db
