#include "MdbDecimal.h"
#include "NumberConverters.h"
#include <QLocale>

namespace mdb {

MdbDecimal MdbDecimal::fromParts(bool negative, quint64 high, quint64 low, int scale)
{
    MdbDecimal d;
    d.m_high = high;
    d.m_low = low;
    d.m_scale = scale;
    d.m_negative = negative && (high != 0 || low != 0);
    return d;
}

QString MdbDecimal::toString() const
{
    unsigned __int128 v = (static_cast<unsigned __int128>(m_high) << 64) | m_low;
    QString digits;
    do {
        digits.prepend(QLatin1Char(char('0' + int(v % 10))));
        v /= 10;
    } while (v != 0);
    if (m_scale > 0) {
        // Pads with zeros so a digit stays before the point: 5 at scale 2 becomes "005", then
        // "0.05".
        if (digits.size() <= m_scale)
            digits.prepend(QString(m_scale - digits.size() + 1, QLatin1Char('0')));
        digits.insert(digits.size() - m_scale, QLatin1Char('.'));
    }
    return m_negative ? QLatin1Char('-') + digits : digits;
}

double MdbDecimal::toDouble() const
{
    // Through the text: one correctly rounded conversion of the exact value.
    return QLocale::c().toDouble(toString());
}

void MdbDecimal::registerConverters()
{
    registerNumberConverters<MdbDecimal>();
}

} // namespace mdb
