#pragma once
#include <QDate>
#include <QStringList>
#include <QTime>

// The fixed lists of the appointment book and the scheduler, and the forms of dates and times
// they show.
namespace AppointmentLists {

// The 96 times of day from "12:00 AM" to "11:45 PM" in steps of a quarter hour.
QStringList times();
// The time of day an appointment's time text stands for; invalid when it is none.
QTime timeOfDay(const QString& text);

inline constexpr int TypeCount = 6;
// "Birthday/Anniversary" ... "Vacation": the grid's type list, by code 0 to 5.
QStringList typeNames();
// "0 Birthday/Anniversary" ...: the scheduler's type list and the calendar's legend.
QStringList schedulerTypes();
// "&0 - Birthday/Anniversary" ...: the entries of the "older than" deletion.
QStringList deletionEntries();

// "5/13/2026": month, day and year without leading zeros, as the windows show a day.
QString dateText(const QDate& date);
// A day typed as month/day/year ("5/13/2026", "05/13/2026"); invalid when it is none.
QDate readDate(const QString& text);

// A date and time column value as a day: the drivers hand timestamps back as date-times or as text.
QDate dayOf(const QVariant& value);

} // namespace AppointmentLists
