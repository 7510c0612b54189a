#include "CopyValues.h"

#include "db/ColumnValue.h"
#include "db/Sql.h"

#include <QDateTime>
#include <stdexcept>

namespace conversion {

namespace {

QDate dateFromText(const QString& text)
{
    const QString s = text.trimmed();
    if (s.isEmpty())
        return {};
    static const char* const formats[] = {"M/d/yyyy", "M-d-yyyy", "yyyy-M-d", "yyyy/M/d", "M/d/yy", "M-d-yy",
                                          "MMMM d, yyyy", "MMM d, yyyy", "MMMM d yyyy", "MMM d yyyy", "d MMMM yyyy",
                                          "d MMM yyyy", "d-MMM-yyyy", "d-MMM-yy"};
    // A time of day after the date does not change the date.
    const QString datePart = s.contains(QLatin1Char(':')) ? s.section(QLatin1Char(' '), 0, 0) : s;
    for (const QString& candidate : {s, datePart}) {
        for (const char* f : formats) {
            const QString format = QString::fromLatin1(f);
            QDate d = QDate::fromString(candidate, format);
            if (!d.isValid())
                continue;
            // Two-digit years: 00 to 29 are this century, 30 to 99 the last one.
            if (!format.contains(QLatin1String("yyyy")) && d.year() < 1930)
                d = d.addYears(100);
            return d;
        }
    }
    return {};
}

} // namespace

// The date that the date text of a value names: the value's date in the years 1901 to 2049, else
// 1 January 1900.
QDate dateOfText(const QVariant& value)
{
    QDate d;
    if (!value.isNull()) {
        if (value.typeId() == QMetaType::QDateTime)
            d = value.toDateTime().date();
        else if (value.typeId() == QMetaType::QDate)
            d = value.toDate();
        else if (value.typeId() == QMetaType::QString)
            d = dateFromText(value.toString());
    }
    if (!d.isValid() || d.year() < 1901 || d.year() > 2049)
        return QDate(1900, 1, 1);
    return d;
}

// A value's text as a log line or a text column shows it.
QString valueText(const QVariant& v)
{
    return v.isNull() ? QString() : db::valueText(v);
}

// A source value as the destination column takes it. What cannot be converted goes as it is, for
// db::fitToColumn to refuse.
QVariant toColumn(const QVariant& v, db::ColumnType type)
{
    if (v.isNull())
        return db::nullOf(type);
    const bool text = v.typeId() == QMetaType::QString;
    switch (type) {
    case db::ColumnType::AutoKey:
    case db::ColumnType::Integer:
    case db::ColumnType::SmallInt:
    case db::ColumnType::BigInt: {
        if (v.typeId() == QMetaType::Double) // whole numbers as the older programs rounded them
            return qRound64(v.toDouble());
        bool ok = false;
        const qlonglong n = text ? v.toString().trimmed().toLongLong(&ok) : v.toLongLong(&ok);
        if (ok)
            return n;
        if (text) {
            const double d = v.toString().trimmed().toDouble(&ok);
            if (ok)
                return qRound64(d);
        }
        return v;
    }
    case db::ColumnType::Real: {
        bool ok = false;
        const double d = text ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
        return ok ? QVariant(d) : v;
    }
    case db::ColumnType::DateTime: {
        if (v.typeId() == QMetaType::QDateTime)
            return v;
        // Its date and time fields are what the database stores; marked UTC, it needs no time-zone
        // look-up.
        if (v.typeId() == QMetaType::QDate)
            return QDateTime(v.toDate(), QTime(0, 0), Qt::UTC);
        const QDate d = text ? dateFromText(v.toString()) : QDate();
        return d.isValid() ? QVariant(QDateTime(d, QTime(0, 0), Qt::UTC)) : v;
    }
    case db::ColumnType::Text:
    case db::ColumnType::Memo: return text ? v : QVariant(valueText(v));
    case db::ColumnType::Blob: return v;
    }
    return v;
}

bool isNullValue(const QVariant& v)
{
    return v.isNull() || (v.typeId() == QMetaType::QString && static_cast<const QString*>(v.constData())->isNull());
}

bool isText(db::ColumnType type)
{
    return type == db::ColumnType::Text || type == db::ColumnType::Memo;
}

// A test value as the database compares it: letter case (A to Z, as keys fold) and blanks at the
// end do not count, and a Null is the empty text.
QString keyPart(const QVariant& v, db::ColumnType type)
{
    QString k = v.isNull() ? QString() : db::foldKey(valueText(isText(type) ? v : toColumn(v, type)));
    while (k.endsWith(QLatin1Char(' ')))
        k.chop(1);
    return k;
}

const db::Table& destTable(const QString& name)
{
    const db::Table* t = db::findTable(name);
    if (!t)
        throw std::runtime_error(QStringLiteral("The shared database has no table %1").arg(name).toStdString());
    return *t;
}

Dest destColumn(const db::Table& t, const QString& name)
{
    const db::Column* c = t.column(name);
    if (!c)
        throw std::runtime_error(QStringLiteral("The table %1 has no column %2").arg(t.name, name).toStdString());
    return {c->name, c->type, !c->defaultValue.isNull() || c->type == db::ColumnType::AutoKey, c};
}

} // namespace conversion
