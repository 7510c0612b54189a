#pragma once
#include "platform/DateText.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

// The number and date patterns the quoting windows show.
namespace XwFormat {

// A number in a pattern of the original: an optional literal prefix ("$", or "\$"), the whole
// part of "#", "0" and "," (any "," groups thousands; each "0" is a digit always shown, so 500
// in "##0,000" is "0,500"), then "." and the decimal places: "0" always shown, "#" only when
// not a trailing zero ("##.#": 2 is "2.", 2.5 is "2.5"). The point always shows. A "#"-only
// whole part drops a zero (".50"). Halves round away from zero.
QString number(double value, const QString& pattern);
// A text in a pattern: numbers (commas allowed) are formatted, other texts stay as they are.
QString text(const QString& value, const QString& pattern);
// An amount as the proposal windows show it: "#,###.00".
QString money(double value);

// Short date "3/15/2004" and general date "3/15/2004 9:30:00 AM", the U.S. forms whatever the
// locale: the one pair both programs share.
using platform::generalDate;
using platform::shortDate;

// A record-set value as a window shows it: null as empty, dates as above, numbers plainly.
QString fieldText(const QVariant& value);

} // namespace XwFormat
