/*
 * Maps between a work order's text number and its key in worec1. GetWoID resolves a number, or a
 * key given as text, to the key. WorkOrderReference does the reverse for export lines and falls
 * back to GetWoID when no number is stored.
 */
#include "GetWoID.h"

#include "db/SiblingTables.h"
#include "db/Sql.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace exchange {

qint32 GetWoID(const QSqlDatabase& db, const QString& woNbr)
{
    QVariantList params;
    // keyEquals appends the value to params and returns the condition. ORDER BY WOId with LIMIT 1
    // takes the lowest key when several work orders share a number.
    const QString byNumber = db::keyEquals(db, db::worec1::WONbr, woNbr, params);
    const QVariant found = db::scalar(
        db, db::sqlText(db, "SELECT {WOId} FROM {worec1} WHERE " + byNumber + " ORDER BY {WOId} LIMIT 1"), params);
    if (found.isValid() && !found.isNull())
        return qint32(found.toLongLong());

    bool isNumber = false;
    const double n = QLocale::c().toDouble(woNbr.trimmed(), &isNumber);
    // Only whole numbers within qint32 reach the cast below. For example, "12.5" or non-numeric
    // text gives kMissingWorkOrder.
    if (!isNumber || n != std::floor(n) || n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
        return kMissingWorkOrder;
    const qint32 key = qint32(n);
    const QVariant byKey = db::scalar(db, db::sqlText(db, "SELECT {WOId} FROM {worec1} WHERE {WOId} = ?"), {key});
    return byKey.isValid() && !byKey.isNull() ? key : kMissingWorkOrder;
}

QString WorkOrderReference(const QSqlDatabase& db, const QString& woId)
{
    bool isKey = false;
    const qint64 key = woId.trimmed().toLongLong(&isKey);
    if (isKey) {
        const QString number = db::scalar(db, db::sqlText(db, "SELECT {WONbr} FROM {worec1} WHERE {WOId} = ?"), {key}).toString();
        if (!number.trimmed().isEmpty())
            return number;
    }
    // Text that is not a key, a key without a number, and a missing row all end here.
    return QString::number(GetWoID(db, woId));
}

} // namespace exchange
