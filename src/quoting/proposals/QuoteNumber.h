#pragma once
#include <QDateTime>
#include <QString>

namespace Xwdeclr {

// The longest proposal number the index holds.
inline constexpr int QuoteNumberSize = 15;

// The proposal number of a moment: the whole seconds from 1 June 1996, 00:00 local time. Held in
// 64 bits, so it does not run out in 2064. Throws std::range_error for a moment before that day
// or one whose number has more than QuoteNumberSize digits.
qint64 MakeQuoteNumber(const QDateTime& moment);

// The proposal number of the platform clock's present moment, as its digits.
QString NewQuoteNumber();

} // namespace Xwdeclr
