#include "MdbCurrency.h"
#include "NumberConverters.h"
#include <cmath>

namespace mdb {

MdbCurrency MdbCurrency::fromDouble(double value)
{
    return fromUnits(static_cast<qint64>(std::llround(value * 10000.0)));
}

double MdbCurrency::toDouble() const
{
    // One correctly rounded division: exact units below 2^53 give the double
    // nearest to the amount.
    return static_cast<double>(m_units) / 10000.0;
}

QString MdbCurrency::toString() const
{
    // Unsigned magnitude: the smallest amount has no positive counterpart.
    const quint64 mag = m_units < 0 ? 0 - static_cast<quint64>(m_units) : static_cast<quint64>(m_units);
    QString s = QString::number(mag / 10000) + QLatin1Char('.')
                + QStringLiteral("%1").arg(mag % 10000, 4, 10, QLatin1Char('0'));
    return m_units < 0 ? QLatin1Char('-') + s : s;
}

void MdbCurrency::registerConverters()
{
    registerNumberConverters<MdbCurrency>();
}

} // namespace mdb
