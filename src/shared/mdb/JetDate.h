#pragma once
#include <QDateTime>

namespace mdb::jetdate {

// A stored date/time: days since 1899-12-30 before the point, the time of day
// after it, and the time carries the sign of the day (-1.25 is 1899-12-29
// 06:00). Proleptic Gregorian calendar, rounded to the millisecond. The file
// knows no time zone, so the result is in Qt::UTC and date() and time()
// give the stored wall-clock values. Not a number, or a value outside the
// years 1 to 9999, gives an invalid QDateTime.
QDateTime toDateTime(double raw);

} // namespace mdb::jetdate
