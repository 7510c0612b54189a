#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

// The number and date patterns the quoting windows show.
namespace XwFormat {

// A number in a pattern of the original: an optional literal prefix ("$"), the whole part of
// "#", "0" and "," (any "," groups thousands), then "." and the decimal places ("#,###.00",
// "###.00", "#,##0.00", "$##,###.00", "00"). A "#"-only whole part drops a zero (".50").
QString number(double value, const QString& pattern);
// A text in a pattern: numbers (commas allowed) are formatted, other texts stay as they are.
QString text(const QString& value, const QString& pattern);

// The workstation's short date with a four-digit year ("3/15/2004" in the United States).
QString shortDate(const QDate& date);
// Short date, and the time of day unless it is midnight ("3/15/2004 9:30:00 AM").
QString generalDate(const QDateTime& dateTime);

// A record-set value as a window shows it: null as empty, dates as above, numbers plainly.
QString fieldText(const QVariant& value);

} // namespace XwFormat
