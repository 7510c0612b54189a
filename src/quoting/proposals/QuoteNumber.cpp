/*
 * Derives a proposal number from the seconds elapsed since a fixed local midnight, refusing
 * moments before that origin and numbers longer than the index column.
 */
#include "QuoteNumber.h"

#include "platform/Clock.h"

#include <stdexcept>

namespace Xwdeclr {

qint64 MakeQuoteNumber(const QDateTime& moment)
{
    static const QDateTime origin(QDate(1996, 6, 1), QTime(0, 0));
    const qint64 seconds = origin.secsTo(moment);
    if (seconds < 0)
        throw std::range_error("The date and time lie before 1 June 1996; check the computer's clock.");
    // The check counts digits, not value; for example, 86400 seconds, one day after the origin,
    // has 5 digits.
    if (QString::number(seconds).size() > QuoteNumberSize)
        throw std::range_error("The date and time give a proposal number longer than 15 digits.");
    return seconds;
}

QString NewQuoteNumber()
{
    return QString::number(MakeQuoteNumber(platform::clock().now()));
}

} // namespace Xwdeclr
