#include "DatabaseValue.h"
#include "MdbCurrency.h"
#include "MdbDecimal.h"

#include <QDateTime>

namespace mdb {

QVariant databaseValue(const QVariant& v)
{
    static const int currency = qMetaTypeId<MdbCurrency>();
    static const int decimal = qMetaTypeId<MdbDecimal>();
    const int type = v.typeId();
    if (type == currency)
        return v.isNull() ? QVariant(QMetaType::fromType<double>()) : QVariant(v.value<MdbCurrency>().toDouble());
    // Its digits as the file holds them: the column it goes to reads them as its own type, so no
    // digit is lost on the way through a double.
    if (type == decimal)
        return v.isNull() ? QVariant(QMetaType::fromType<double>()) : QVariant(v.value<MdbDecimal>().toString());
    switch (type) {
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    case QMetaType::Float:
        return v.isNull() ? QVariant(QMetaType::fromType<double>())
                          : QVariant(QString::number(v.toFloat(), 'g', 7).toDouble());
    case QMetaType::QDateTime: {
        if (v.isNull())
            return v;
        // The reader hands the stored wall-clock time marked UTC; the database holds it as it reads.
        const QDateTime dt = v.toDateTime();
        return QDateTime(dt.date(), dt.time());
    }
    default:
        return v;
    }
}

} // namespace mdb
