#include "JetDate.h"
#include <cmath>

namespace mdb::jetdate {

QDateTime toDateTime(double raw)
{
    // 1e8 days is far past year 9999 either way and keeps the sums in range.
    if (!std::isfinite(raw) || std::fabs(raw) > 1e8)
        return QDateTime();
    const double dayPart = std::trunc(raw);
    const double fraction = std::fabs(raw - dayPart);
    qint64 ms = std::llround(fraction * 86400000.0);
    QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(dayPart));
    if (ms >= 86400000) {
        date = date.addDays(1);
        ms = 0;
    }
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        return QDateTime();
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)), Qt::UTC);
}

} // namespace mdb::jetdate
