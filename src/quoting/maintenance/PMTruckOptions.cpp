/*
 * Turns a truck row's fields into the option codes a PM series template is keyed by. Each reader
 * takes a second field when the first is blank or null, and gives -1 when neither holds anything
 * usable.
 */
#include "PMTruckOptions.h"

#include "db/TruckTable.h"

#include <cmath>

namespace {

QString trimmed(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}

// Parses a decimal and rounds it to the nearest whole number, so "2.6" gives 3. n is written only
// when the text is a finite number.
bool number(const QString& text, qint16* n)
{
    bool ok = false;
    const double d = text.toDouble(&ok);
    if (ok && std::isfinite(d))
        *n = qint16(std::lround(d));
    return ok && std::isfinite(d);
}

} // namespace

QString PMTruckOptions::pmCodeOf(const QVariant& pmSeriesCode, const QVariant& seriesCode)
{
    const QString own = trimmed(pmSeriesCode);
    return own.isEmpty() ? trimmed(seriesCode) : own;
}

qint16 PMTruckOptions::fuelOf(const QVariant& powerType, const QVariant& fuelType)
{
    const QString text = trimmed(powerType).toUpper();
    if (!text.isEmpty()) {
        // "dsl" gives 1 and any text outside the four gives 5, so electric (4) comes only from the
        // stored number.
        const int i = int(QStringList{"GAS", "DSL", "LPG", "CNG"}.indexOf(text));
        return qint16(i >= 0 ? i : 5);
    }
    qint16 n = -1;
    if (!number(trimmed(fuelType), &n))
        return -1;
    // A stored 7 gives 5; a stored -2 gives -1.
    return n < 0 ? qint16(-1) : qMin<qint16>(n, 5);
}

qint16 PMTruckOptions::ignitionOf(const QVariant& ignitionType)
{
    const QString text = trimmed(ignitionType);
    if (text.isEmpty())
        return -1;
    qint16 n = 0;
    // Numbers are tried before text: "0" gives 0, "2" gives 1.
    if (number(text, &n))
        return n == 0 ? 0 : 1;
    return text.compare("HEI", Qt::CaseInsensitive) == 0 ? 0 : 1;
}

qint16 PMTruckOptions::transmissionOf(const QVariant& transmission, const QVariant& shiftCode)
{
    const QString text = trimmed(transmission);
    if (!text.isEmpty())
        return text == QLatin1String("PS") ? 1 : 0;
    qint16 n = 0;
    if (!number(trimmed(shiftCode), &n))
        return -1;
    // A shift code of "1.4" rounds to 1 and is powershift; "2" is standard.
    return n == 1 ? 1 : 0;
}

PMTruckOptions PMTruckOptions::fromTruck(const db::RecordSet& truck)
{
    namespace t = db::tbltruck;
    PMTruckOptions o;
    // With no row, every option stays unset (-1 or empty text).
    if (truck.isEmpty() || truck.eof())
        return o;
    o.pmCode = pmCodeOf(truck.value(t::PMSeriesCode), truck.value(t::SeriesCode));
    o.engine = trimmed(truck.value(t::Engine)).toUpper();
    o.fuel = fuelOf(truck.value(t::PowerType), truck.value(t::FuelType));
    o.ignition = ignitionOf(truck.value(t::IgnitionType));
    o.transmission = transmissionOf(truck.value(t::Transmission), truck.value(t::ShiftCode));
    return o;
}

PMTruckOptions PMTruckOptions::asMatched() const
{
    PMTruckOptions o = *this;
    if (o.fuel > 4)
        o.fuel = 4;
    // Fuel 5 first becomes 4, then takes ignition 1 and transmission 0. An unset fuel (-1) is left
    // as it is.
    if (o.fuel == 4 || o.fuel == 1)
        o.ignition = 1;
    if (o.fuel == 4)
        o.transmission = 0;
    return o;
}
