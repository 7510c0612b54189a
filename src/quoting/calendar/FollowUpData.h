#pragma once
#include "db/RecordSet.h"

#include <QDate>
#include <QSqlDatabase>

// The proposal calendar's statements on QuoteIndex: the follow-ups (contact dates) of a range of
// days and the proposals due on one day. openOnly keeps to open proposals. All throw db::DbError.
namespace FollowUpData {

// Contact Date and Contact Type of the follow-ups from first up to (not including) end, by date
// and type.
db::RecordSet contactsOf(const QSqlDatabase& conn, const QDate& first, const QDate& end, bool openOnly);
// Quote #, CustName and the truck's ModelNo and SerialNumber of the proposals due on the day, by
// contact date and number.
db::RecordSet proposalsDue(const QSqlDatabase& conn, const QDate& day, bool openOnly);

} // namespace FollowUpData
