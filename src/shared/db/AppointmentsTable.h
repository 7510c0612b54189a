#pragma once
#include "Schema.h"

namespace db {

// The user's personal appointments of the appointment book.
namespace appointments {
inline const QString table = QStringLiteral("Appointments");
inline const QString AppointID = QStringLiteral("AppointID");
inline const QString AppointDate = QStringLiteral("AppointDate");
inline const QString AppointTime = QStringLiteral("AppointTime");
inline const QString AppointType = QStringLiteral("AppointType");
inline const QString AppointNotes = QStringLiteral("AppointNotes");
inline const QString Sched = QStringLiteral("Sched");

// Sched of the rows the weekly scheduler makes (the character code of "S").
inline constexpr int ScheduledMark = 83;
} // namespace appointments

Table appointmentsTable();

} // namespace db
