#include "BulkInsert.h"
#include "ColumnValue.h"
#include "Connection.h"
#include "DbError.h"
#include "Schema.h"
#include "Sql.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>
#include <cstdio>

namespace db {

namespace {

// A statement's parameters stay near this many characters: psqlODBC sends each whole, and a few
// megabytes keep both engines' memory small.
constexpr qsizetype kStatementChars = qsizetype(1) << 21;

bool isInteger(int type)
{
    return type == QMetaType::Int || type == QMetaType::UInt || type == QMetaType::LongLong || type == QMetaType::Short
           || type == QMetaType::UShort;
}

void appendInteger(QString& out, qlonglong n)
{
    char buf[24];
    out += QLatin1String(buf, std::snprintf(buf, sizeof buf, "%lld", n));
}

// Dates and times in the drivers' text: sqliteodbc writes milliseconds always, and PostgreSQL
// reads either form into its date and time columns.
bool appendTemporal(QString& out, const QVariant& v)
{
    char buf[40];
    int n = 0;
    switch (v.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        const QDate d = dt.date();
        const QTime t = dt.time();
        if (d.year() < 1 || d.year() > 9999)
            return false;
        n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", d.year(), d.month(), d.day(), t.hour(), t.minute(),
                          t.second(), t.msec());
        break;
    }
    case QMetaType::QDate: {
        const QDate d = v.toDate();
        if (d.year() < 1 || d.year() > 9999)
            return false;
        n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year(), d.month(), d.day());
        break;
    }
    case QMetaType::QTime: {
        const QTime t = v.toTime();
        n = std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour(), t.minute(), t.second());
        break;
    }
    default: return false;
    }
    out += QLatin1String(buf, n);
    return true;
}

// The drivers cut a bound text at a NUL; PostgreSQL cannot store one at all.
struct UnstorableText
{
};

// One value as a JSON element; false when JSON cannot carry what binding it would store.
bool appendJson(QString& out, const QVariant& v)
{
    if (isNullValue(v)) {
        out += QLatin1String("null");
        return true;
    }
    const int type = v.typeId();
    // sqliteodbc stores an unsigned number as a signed 32-bit one; the VALUES form keeps that
    if (isInteger(type) && type != QMetaType::UInt) {
        appendInteger(out, v.toLongLong());
        return true;
    }
    switch (type) {
    case QMetaType::Bool: out += QLatin1Char(v.toBool() ? '1' : '0'); return true;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        if (std::isnan(d)) {
            out += QLatin1String("null"); // SQLite stores a bound NaN as Null
            return true;
        }
        if (std::isinf(d))
            return false;
        // A number without a point or exponent would arrive as an integer, not a real.
        const QString text = QString::number(d, 'g', QLocale::FloatingPointShortest);
        out += text;
        if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
            out += QLatin1String(".0");
        return true;
    }
    case QMetaType::QString: {
        const QString& text = *static_cast<const QString*>(v.constData());
        out += QLatin1Char('"');
        // Runs of plain characters go in one append: a character at a time costs more than
        // the rest of the statement's encoding.
        const QChar* d = text.constData();
        qsizetype from = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = d[i].unicode();
            if (c >= 0x20 && c != u'"' && c != u'\\')
                continue;
            out.append(d + from, i - from);
            from = i + 1;
            if (c == u'"' || c == u'\\') {
                out += QLatin1Char('\\');
                out += d[i];
            } else if (c == 0) {
                throw UnstorableText{};
            } else {
                static const char hex[] = "0123456789abcdef";
                out += QLatin1String("\\u00");
                out += QLatin1Char(hex[c >> 4]);
                out += QLatin1Char(hex[c & 15]);
            }
        }
        out.append(d + from, text.size() - from);
        out += QLatin1Char('"');
        return true;
    }
    case QMetaType::QDateTime:
    case QMetaType::QDate:
    case QMetaType::QTime:
        out += QLatin1Char('"');
        if (!appendTemporal(out, v))
            return false;
        out += QLatin1Char('"');
        return true;
    default: return false; // binary values among them: JSON has no blob
    }
}

void appendQuoted(QString& out, const QString& text)
{
    out += QLatin1Char('"');
    const QChar* d = text.constData();
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (d[i] == QLatin1Char('"') || d[i] == QLatin1Char('\\')) {
            out.append(d + from, i - from);
            out += QLatin1Char('\\');
            from = i;
        }
    out.append(d + from, text.size() - from);
    out += QLatin1Char('"');
}

// One value as an element of a PostgreSQL array literal, in the text psqlODBC sends for it bound
// alone, so the column type reads it as it would have read the parameter.
bool appendElement(QString& out, const QVariant& v, bool temporalColumn, bool binaryColumn, bool doubleColumn)
{
    if (isNullValue(v)) {
        out += QLatin1String("NULL");
        return true;
    }
    const int type = v.typeId();
    if (isInteger(type)) {
        appendInteger(out, v.toLongLong());
        return true;
    }
    char buf[40];
    switch (type) {
    case QMetaType::Bool: out += QLatin1Char(v.toBool() ? '1' : '0'); return true;
    case QMetaType::Double:
        out += QLatin1Char('"');
        // A double precision column reads the shortest text as the same number; any other column
        // may keep the text itself or read it by its own rules.
        if (doubleColumn && v.toDouble() != 0) // Qt writes -0 as "0"
            out += QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
        else
            out += QLatin1String(buf, std::snprintf(buf, sizeof buf, "%.17g", v.toDouble()));
        out += QLatin1Char('"');
        return true;
    case QMetaType::Float:
        out += QLatin1Char('"');
        out += QLatin1String(buf, std::snprintf(buf, sizeof buf, "%.9g", double(v.toFloat())));
        out += QLatin1Char('"');
        return true;
    case QMetaType::QString: {
        const QString& text = *static_cast<const QString*>(v.constData());
        if (text.contains(QChar(0)))
            throw UnstorableText{};
        appendQuoted(out, text);
        return true;
    }
    case QMetaType::QDateTime:
    case QMetaType::QDate:
    case QMetaType::QTime:
        if (!temporalColumn)
            return false; // the driver's text of a date in a text column is its own business
        out += QLatin1Char('"');
        if (!appendTemporal(out, v))
            return false;
        out += QLatin1Char('"');
        return true;
    case QMetaType::QByteArray:
        if (!binaryColumn)
            return false; // the driver refuses it; the VALUES form says so
        out += QLatin1String("\"\\\\x");
        out += QLatin1String(v.toByteArray().toHex());
        out += QLatin1Char('"');
        return true;
    default: return false;
    }
}

} // namespace

BulkInsert::BulkInsert(const QSqlDatabase& db, const QString& table, const QStringList& columns)
    : m_db(db), m_table(table), m_columns(columns)
{
    if (columns.isEmpty())
        return;
    const Backend backend = backendOf(db);
    QStringList names;
    for (const QString& c : columns)
        names << quoteName(backend, c);
    if (backend == Backend::SQLite) {
        // Each row's text stored once: read straight from json_each, every ->> of a wide row
        // would render and parse the whole row again.
        QStringList values;
        for (int i = 0; i < columns.size(); ++i)
            values << QStringLiteral("r->>%1").arg(i);
        // A row that brings its version is written once; the insert trigger would write it again.
        const Table* known = findTable(table);
        if (known && known->concurTs && !columns.contains(QLatin1String(kConcurTs), Qt::CaseInsensitive)) {
            names << quoteName(backend, QLatin1String(kConcurTs));
            values << QStringLiteral("randomblob(8)");
        }
        m_insert = QStringLiteral("WITH batch(r) AS MATERIALIZED (SELECT value FROM json_each(?)) INSERT INTO %1 (%2) SELECT ")
                       .arg(quoteName(backend, table), names.join(QStringLiteral(", ")))
                   + values.join(QStringLiteral(", ")) + QStringLiteral(" FROM batch");
        m_form = Form::Json;
    } else if (backend == Backend::PostgreSQL) {
        // The columns' own types without their widths: a text too long for its column is then
        // refused, as a bound one is, not cut by the cast.
        QSqlQuery& q = execKept(db,
                               QStringLiteral("SELECT attname, format_type(atttypid, NULL) FROM pg_attribute "
                                              "WHERE attrelid = to_regclass(?) AND attnum > 0 AND NOT attisdropped"),
                               {quoteName(backend, table)});
        QHash<QString, QString> types;
        while (q.next())
            types.insert(q.value(0).toString().toLower(), q.value(1).toString());
        QStringList arrays;
        for (const QString& c : columns) {
            const QString type = types.value(c.toLower());
            if (type.isEmpty())
                return; // the VALUES form reports the missing table or column
            arrays << QStringLiteral("unnest(?::") + type + QStringLiteral("[])");
            m_temporal << (type.startsWith(QLatin1String("timestamp")) || type == QLatin1String("date") || type.startsWith(QLatin1String("time")));
            m_binary << (type == QLatin1String("bytea"));
            m_double << (type == QLatin1String("double precision"));
        }
        // One unnest a column in the select list: the arrays still run in step, and the server
        // skips building the function scan's tuple store that a FROM unnest(a, b, ...) fills.
        m_insert = QStringLiteral("INSERT INTO %1 (%2) SELECT %3")
                       .arg(quoteName(backend, table), names.join(QStringLiteral(", ")), arrays.join(QStringLiteral(", ")));
        // Each row brings the version the insert trigger would have given it, taken from the
        // trigger's own sequence row by row, and the trigger leaves it alone.
        const Table* known = findTable(table);
        if (known && known->concurTs && !columns.contains(QLatin1String(kConcurTs), Qt::CaseInsensitive))
            m_insert = QStringLiteral("INSERT INTO %1 (%2, %3) SELECT r.*, int8send(nextval('concur_ts_seq')) FROM (SELECT %4) r")
                           .arg(quoteName(backend, table), names.join(QStringLiteral(", ")), quoteName(backend, QLatin1String(kConcurTs)),
                                arrays.join(QStringLiteral(", ")));
        m_form = Form::Arrays;
    }
}

void BulkInsert::appendText(QString& list, const QString& text, Backend backend)
{
    if (!list.isEmpty())
        list += QLatin1Char(',');
    if (backend == Backend::PostgreSQL)
        appendQuoted(list, text);
    else
        try {
            appendJson(list, QVariant(text));
        } catch (const UnstorableText&) {
            list += QLatin1String("null"); // a key no row holds
        }
}

bool BulkInsert::encodeJson(const QList<QVariantList>& rows, qsizetype& at, Statement& s) const
{
    QString j;
    j.reserve(std::min(kStatementChars + kStatementChars / 4, (rows.size() - at) * 12 * m_columns.size() + 2));
    j += QLatin1Char('[');
    const qsizetype first = at;
    for (; at < rows.size() && j.size() < kStatementChars; ++at) {
        const QVariantList& row = rows[at];
        j += QLatin1String(at > first ? ",[" : "[");
        for (int c = 0; c < m_columns.size(); ++c) {
            if (c > 0)
                j += QLatin1Char(',');
            if (!appendJson(j, row[c]))
                return false;
        }
        j += QLatin1Char(']');
    }
    j += QLatin1Char(']');
    s.params << j;
    s.count = at - first;
    return true;
}

bool BulkInsert::encodeArrays(const QList<QVariantList>& rows, qsizetype& at, Statement& s) const
{
    QList<QString> arrays(m_columns.size(), QStringLiteral("{"));
    const qsizetype first = at;
    qsizetype total = 0;
    for (; at < rows.size() && total < kStatementChars; ++at) {
        const QVariantList& row = rows[at];
        for (int c = 0; c < m_columns.size(); ++c) {
            QString& a = arrays[c];
            const qsizetype before = a.size();
            if (at > first)
                a += QLatin1Char(',');
            if (!appendElement(a, row[c], m_temporal[c], m_binary[c], m_double[c]))
                return false;
            total += a.size() - before;
        }
        if (at == first) {
            // The first row's widths as the others': each text grows once, not at every doubling.
            const qsizetype expected = std::min(rows.size() - first, kStatementChars / std::max<qsizetype>(total, 1) + 1);
            for (QString& a : arrays)
                a.reserve((a.size() + 1) * expected + 2);
        }
    }
    for (QString& a : arrays) {
        a += QLatin1Char('}');
        s.params << a;
    }
    s.count = at - first;
    return true;
}

QList<BulkInsert::Statement> BulkInsert::encode(QList<QVariantList> rows) const
{
    for (qsizetype r = 0; r < rows.size(); ++r)
        if (rows[r].size() != m_columns.size())
            throw DbError(-1, QStringLiteral("Row %1 for %2 has %3 values for %4 columns")
                                  .arg(r + 1)
                                  .arg(m_table)
                                  .arg(rows[r].size())
                                  .arg(m_columns.size()));
    QList<Statement> out;
    qsizetype at = 0;
    while (at < rows.size() && m_form != Form::Values) {
        Statement s;
        const qsizetype first = at;
        bool done = false;
        try {
            done = m_form == Form::Json ? encodeJson(rows, at, s) : encodeArrays(rows, at, s);
        } catch (const UnstorableText&) {
            done = false; // the VALUES form names the value
        }
        if (!done) {
            at = first;
            break;
        }
        out << std::move(s);
    }
    if (at < rows.size()) {
        Statement s;
        s.rows = at == 0 ? std::move(rows) : rows.mid(at);
        s.count = s.rows.size();
        out << std::move(s);
    }
    return out;
}

qint64 BulkInsert::write(const Statement& s) const
{
    if (s.count == 0)
        return 0;
    if (s.params.isEmpty())
        return insertValueLists(m_db, m_table, m_columns, s.rows);
    exec(m_db, m_insert, s.params);
    return s.count;
}

qint64 BulkInsert::insert(QList<QVariantList> rows) const
{
    qint64 written = 0;
    for (const Statement& s : encode(std::move(rows)))
        written += write(s);
    return written;
}

} // namespace db
