#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>

// The date forms both programs show, print and log: those of the original on a U.S. workstation,
// whatever the locale this one runs under, so that a clerk reads the same date on every screen.
namespace platform {

// "3/5/2004": month/day/four-digit year, no leading zeros. An invalid date gives "".
QString shortDate(const QDate& date);
// "3/5/2004 9:07:00 PM"; a time of exactly midnight is left out ("3/5/2004").
QString generalDate(const QDateTime& dateTime);
// "Friday, March 5, 2004".
QString longDate(const QDate& date);
// A date in a pattern of the original's own notation: "mmmm d, yyyy" is "March 5, 2004"
// ("d", "dd", "ddd", "dddd"; "m" to "mmmm" for the month; "yy", "yyyy").
QString formattedDate(const QDate& date, const QString& pattern);

// Reads what generalDate (or shortDate) wrote; invalid when the text is neither.
QDateTime readGeneralDate(const QString& text);

} // namespace platform
