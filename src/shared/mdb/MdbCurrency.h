#pragma once
#include <QMetaType>
#include <QString>
#include <compare>

namespace mdb {

// A currency amount exactly as the file holds it: a signed 64-bit count of
// ten-thousandths (1.5 is 15000 units). Range -922337203685477.5808 to
// 922337203685477.5807. In a QVariant it converts to double and to QString,
// so QVariant::toDouble() and toString() work on it.
class MdbCurrency
{
public:
    constexpr MdbCurrency() = default;
    static constexpr MdbCurrency fromUnits(qint64 tenThousandths)
    {
        MdbCurrency c;
        c.m_units = tenThousandths;
        return c;
    }
    // Rounded half away from zero to the nearest 1/10000.
    static MdbCurrency fromDouble(double value);

    constexpr qint64 units() const { return m_units; }
    double toDouble() const;
    // Always four decimals, '.' as separator, no grouping: "-0.0001",
    // "1234.5000" (the form mdb-export prints).
    QString toString() const;

    friend constexpr bool operator==(MdbCurrency, MdbCurrency) = default;
    friend constexpr auto operator<=>(MdbCurrency, MdbCurrency) = default;

    // Called by the reader before it hands out values; safe to call again.
    static void registerConverters();

private:
    qint64 m_units = 0;
};

} // namespace mdb

Q_DECLARE_METATYPE(mdb::MdbCurrency)
