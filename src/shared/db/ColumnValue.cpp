/*
 * Checks a value against the type of the column it is to be written into and, where it fits,
 * converts it in place to the form that column stores. fitToColumn is the entry: nulls pass
 * untouched, text columns take strings and turn numbers, booleans and dates into their display
 * text, and blob columns take only bytes. Columns of numbers and dates hand off to fitWhole,
 * numberOf or fitDate. Each check returns an empty string on success, or one of the reason phrases
 * below, which refusedValueText turns into a full message.
 */
#include "ColumnValue.h"

#include "platform/DateText.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>
#include <limits>

namespace db {

namespace {

// Each phrase finishes the sentence "it ..." that refusedValueText builds.
const QString kNotWhole = QStringLiteral("is not a whole number");
const QString kOutOfRange = QStringLiteral("is too large for the column");
const QString kNotNumber = QStringLiteral("is not a number");
const QString kNotDate = QStringLiteral("is not a date");
const QString kUnstorable = QStringLiteral("holds a character the database cannot store");
const QString kBinary = QStringLiteral("is binary data");
const QString kOtherKind = QStringLiteral("is of a kind the column cannot take");

// ULongLong is left out because it may not fit a qint64; fitWhole checks it on its own.
bool isIntegerKind(int type)
{
    switch (type) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: return true;
    default: return false;
    }
}

// Only a string counts: "  " is blank, while a number or a date never is.
bool isBlankText(const QVariant& v)
{
    return v.typeId() == QMetaType::QString && static_cast<const QString*>(v.constData())->trimmed().isEmpty();
}

// A number of any kind, or a text that reads as one; nothing for anything else.
std::optional<double> numberOf(const QVariant& v)
{
    const int type = v.typeId();
    if (type == QMetaType::Double) {
        const double d = v.toDouble();
        return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
    }
    // A float 0.1f widens to 0.10000000149011612, but its seven-digit text "0.1" reads back as
    // 0.1.
    if (type == QMetaType::Float) {
        const float f = v.toFloat();
        // The decimal the single shows, not its binary tail.
        return std::isfinite(f) ? std::optional<double>(QString::number(f, 'g', 7).toDouble()) : std::nullopt;
    }
    if (type == QMetaType::Bool)
        return v.toBool() ? 1.0 : 0.0;
    if (isIntegerKind(type))
        return double(v.toLongLong());
    // The text is trimmed first, so " 12.5 " gives 12.5; a text that reads as an infinity or NaN
    // gives nothing.
    if (type == QMetaType::QString) {
        bool ok = false;
        const double d = static_cast<const QString*>(v.constData())->trimmed().toDouble(&ok);
        if (ok && std::isfinite(d))
            return d;
    }
    return std::nullopt;
}

// Gets an exact qint64 where it can, from integers, booleans and whole-number texts, and otherwise
// from numberOf, which must give an integral number. It then checks the column's range and, on
// success, stores the value as qlonglong.
QString fitWhole(const Column& c, QVariant& value)
{
    const int type = value.typeId();
    qint64 n = 0;
    bool ok = false;
    // A value above the qint64 maximum leaves ok false and goes on to the numberOf path below.
    if (type == QMetaType::ULongLong) {
        ok = value.toULongLong() <= quint64(std::numeric_limits<qint64>::max());
        n = qint64(value.toULongLong());
    } else if (isIntegerKind(type) || type == QMetaType::Bool) {
        n = value.toLongLong();
        ok = true;
    } else if (type == QMetaType::QString) {
        // A text such as "12.0" or "1e3" fails here, and numberOf then reads it as 12 or 1000.
        n = static_cast<const QString*>(value.constData())->trimmed().toLongLong(&ok);
    }
    if (!ok) {
        const std::optional<double> d = numberOf(value);
        if (!d || *d != std::trunc(*d))
            return type == QMetaType::QByteArray ? kBinary : kNotWhole;
        // 9.2e18 lies just under the qint64 maximum, about 9.22e18, so the cast below stays in
        // range; 1e19 gives kOutOfRange.
        if (std::fabs(*d) >= 9.2e18)
            return kOutOfRange;
        n = qint64(*d);
    }
    // SmallInt is 16-bit and BigInt is 64-bit; every other whole-number column is 32-bit. For
    // example, 40000 is refused by SmallInt, whose maximum is 32767, but fits Integer.
    qint64 low = std::numeric_limits<qint64>::min(), high = std::numeric_limits<qint64>::max();
    if (c.type == ColumnType::SmallInt) {
        low = std::numeric_limits<qint16>::min();
        high = std::numeric_limits<qint16>::max();
    } else if (c.type != ColumnType::BigInt) {
        low = std::numeric_limits<qint32>::min();
        high = std::numeric_limits<qint32>::max();
    }
    if (n < low || n > high)
        return kOutOfRange;
    value = qlonglong(n);
    return {};
}

// A QDate becomes midnight of that day. A text is tried against each format in the C locale, and
// the first one that parses wins. The year must lie from 1 to 9999, the range appendTemporal in
// BulkInsert also writes.
QString fitDate(QVariant& value)
{
    QDateTime dt;
    switch (value.typeId()) {
    case QMetaType::QDateTime: dt = value.toDateTime(); break;
    case QMetaType::QDate: dt = QDateTime(value.toDate(), QTime(0, 0)); break;
    case QMetaType::QString: {
        const QString s = static_cast<const QString*>(value.constData())->trimmed();
        // ISO forms come first, then month-first forms with slashes, with and without a time.
        static const char* const formats[] = {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss",
                                              "yyyy-MM-dd", "M/d/yyyy h:mm:ss AP", "M/d/yyyy H:mm:ss", "M/d/yyyy"};
        for (const char* f : formats) {
            dt = QLocale::c().toDateTime(s, QString::fromLatin1(f));
            if (dt.isValid())
                break;
        }
        if (!dt.isValid())
            return kNotDate;
        break;
    }
    default: return value.typeId() == QMetaType::QByteArray ? kBinary : kNotDate;
    }
    if (!dt.isValid() || dt.date().year() < 1 || dt.date().year() > 9999)
        return kNotDate;
    // Anything accepted that is not already a QDateTime is replaced by one, so the column always
    // receives a QDateTime.
    if (value.typeId() != QMetaType::QDateTime)
        value = dt;
    return {};
}

} // namespace

// Gives a typed null, so the column's type can still be told from a null value. Text, Memo and any
// other type get a null QString.
QVariant nullOf(ColumnType type)
{
    switch (type) {
    case ColumnType::AutoKey:
    case ColumnType::Integer:
    case ColumnType::SmallInt: return QVariant(QMetaType::fromType<int>());
    case ColumnType::BigInt: return QVariant(QMetaType::fromType<qlonglong>());
    case ColumnType::Real: return QVariant(QMetaType::fromType<double>());
    case ColumnType::DateTime: return QVariant(QMetaType::fromType<QDateTime>());
    case ColumnType::Blob: return QVariant(QMetaType::fromType<QByteArray>());
    case ColumnType::Text:
    case ColumnType::Memo: break;
    }
    return QVariant(QMetaType::fromType<QString>());
}

// Besides a null QVariant, a null string, a null byte array or an invalid date or time counts as
// null. An empty but non-null "" does not.
bool isNullValue(const QVariant& v)
{
    if (v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString: return static_cast<const QString*>(v.constData())->isNull();
    case QMetaType::QByteArray: return static_cast<const QByteArray*>(v.constData())->isNull();
    case QMetaType::QDateTime: return !static_cast<const QDateTime*>(v.constData())->isValid();
    case QMetaType::QDate: return !static_cast<const QDate*>(v.constData())->isValid();
    case QMetaType::QTime: return !static_cast<const QTime*>(v.constData())->isValid();
    default: return false;
    }
}

// Scans the UTF-16 units for a NUL or for half of a surrogate pair.
bool hasUnstorableCharacter(const QString& text)
{
    const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* const end = p + text.size();
    for (; p < end; ++p) {
        const char16_t c = *p;
        if (c == 0)
            return true;
        // The mask selects 0xD800 to 0xDFFF, the surrogate range; any other unit is a whole
        // character.
        if ((c & 0xF800) != 0xD800)
            continue;
        // A high surrogate must be followed by a low one; a low one alone is half a pair.
        if (c >= 0xDC00 || p + 1 == end || (p[1] & 0xFC00) != 0xDC00)
            return true;
        // Steps over the low half of a valid pair.
        ++p;
    }
    return false;
}

// A float goes through numberOf so that 0.1f shows as "0.1"; booleans show as "True" or "False".
QString valueText(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const std::optional<double> d = numberOf(v);
        return d ? QString::number(*d, 'g', QLocale::FloatingPointShortest) : v.toString();
    }
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate: return platform::shortDate(v.toDate());
    case QMetaType::QDateTime: return platform::generalDate(v.toDateTime());
    default: return v.toString();
    }
}

// The value may be rewritten, and the caller must write the rewritten value.
QString fitToColumn(const Column& column, QVariant& value)
{
    if (isNullValue(value))
        return {};
    const int type = value.typeId();
    switch (column.type) {
    case ColumnType::Text:
    case ColumnType::Memo:
        if (type == QMetaType::QString)
            return hasUnstorableCharacter(*static_cast<const QString*>(value.constData())) ? kUnstorable : QString();
        if (type == QMetaType::QByteArray)
            return kBinary;
        // For example, 3.5 in a Text column becomes "3.5", and true becomes "True".
        if (isIntegerKind(type) || type == QMetaType::Double || type == QMetaType::Float || type == QMetaType::Bool
            || type == QMetaType::QDate || type == QMetaType::QDateTime) {
            value = valueText(value);
            return {};
        }
        return kOtherKind;
    case ColumnType::Blob:
        return type == QMetaType::QByteArray ? QString() : kOtherKind;
    default: break;
    }
    // A blank text in a column of numbers or dates is no value.
    if (isBlankText(value)) {
        value = QVariant(QMetaType::fromType<QString>());
        return {};
    }
    switch (column.type) {
    case ColumnType::AutoKey:
    case ColumnType::Integer:
    case ColumnType::SmallInt:
    case ColumnType::BigInt: return fitWhole(column, value);
    case ColumnType::Real: {
        // A finite double passes unchanged; anything else goes through numberOf, so the text "2.5"
        // becomes 2.5 and the integer 3 becomes 3.0.
        if (type == QMetaType::Double && std::isfinite(value.toDouble()))
            return {};
        const std::optional<double> d = numberOf(value);
        if (!d)
            return type == QMetaType::QByteArray ? kBinary : kNotNumber;
        value = *d;
        return {};
    }
    case ColumnType::DateTime: return fitDate(value);
    // Text, Memo and Blob returned above, so only a type not listed reaches this.
    default: return kOtherKind;
    }
}

// Binary data is shown as 0x and the hex of at most its first 16 bytes. NULs in the value and in
// the row key are written as \0, so the message still prints whole.
QString refusedValueText(const QString& table, const QString& rowKey, const QString& column, const QVariant& value,
                         const QString& why)
{
    QString shown = value.typeId() == QMetaType::QByteArray ? QStringLiteral("0x") + QString::fromLatin1(value.toByteArray().left(16).toHex())
                                                            : valueText(value);
    shown.replace(QChar(0), QStringLiteral("\\0"));
    QString row = rowKey;
    row.replace(QChar(0), QStringLiteral("\\0"));
    return QStringLiteral("The table %1 refuses the value \"%2\" of column %3 in the row %4: it %5.")
        .arg(table, shown, column, row, why);
}

} // namespace db
