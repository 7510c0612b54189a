#pragma once
#include <QDateTime>
#include <QString>
#include <QVariant>

// Text forms of the exchange files. They are the same whatever the workstation's regional
// settings: "." for decimals, no grouping, month/day/year dates with AM/PM times.
namespace ExportFormat {

// Every apostrophe, double quote, comma, backquote and carriage return becomes a blank; then
// the blanks at both ends go.
QString BlankSpecialChars(const QString& text);
// Carriage returns removed, blanks at both ends removed, then BlankSpecialChars.
QString CleanData2(const QString& text);
// "3/5/04" from a general date text ("3/5/2004", "3/5/2004 2:05:00 PM"). The zero date
// ("12:00:00 AM") and a time without a date both give "01/01/01".
QString FormatExportDate(const QString& dateText);
// The folder with one trailing "/".
QString AddSlash(const QString& folder);

// "3/5/2004", with " h:mm:ss AM" unless the time is midnight; a time on the zero day (30 December
// 1899) alone, the zero date itself "12:00:00 AM".
QString generalDate(const QDateTime& value);
// The shortest decimal text that reads back as the same number (45, 12.35, 0.1).
QString numberText(double value);
// A value's own text: numbers as above, dates in the general form, booleans "True" or "False",
// Null empty.
QString valueText(const QVariant& value);

} // namespace ExportFormat
