#pragma once
#include <QMetaType>
#include <QString>

namespace mdb {

// A value of a Numeric (decimal) column exactly as the file holds it: a sign,
// an unscaled whole number of up to 128 bits and the column's scale, the
// count of digits after the point (12345.67 in a column of scale 2 is
// 1234567 and 2). In a QVariant it converts to double and to QString, so
// QVariant::toDouble() and toString() work on it.
class MdbDecimal
{
public:
    constexpr MdbDecimal() = default;
    // Minus zero is zero.
    static MdbDecimal fromParts(bool negative, quint64 high, quint64 low, int scale);

    bool isNegative() const { return m_negative; }
    int scale() const { return m_scale; }
    // The digits with '.' before the last scale() of them, no grouping, '-'
    // when negative: "12345.67", "-0.05", "100" (scale 0); the form mdb-export
    // prints.
    QString toString() const;
    // The double nearest to the exact value.
    double toDouble() const;

    // Same sign, digits and scale: 1.50 and 1.5 differ.
    friend bool operator==(const MdbDecimal&, const MdbDecimal&) = default;

    // Called by the reader before it hands out values; safe to call again.
    static void registerConverters();

private:
    quint64 m_high = 0;
    quint64 m_low = 0;
    int m_scale = 0;
    bool m_negative = false;
};

} // namespace mdb

Q_DECLARE_METATYPE(mdb::MdbDecimal)
