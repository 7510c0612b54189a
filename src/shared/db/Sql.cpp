#include "Sql.h"
#include "BulkInsert.h"
#include "ColumnValue.h"
#include "DbError.h"

#include <QHash>
#include <QSqlError>
#include <QSqlRecord>

namespace db {

QSqlQuery exec(const QSqlDatabase& db, const QString& sql, const QVariantList& params)
{
    checkConnection(db);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    bool ok;
    if (params.isEmpty()) {
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        if (ok) {
            for (int i = 0; i < params.size(); ++i)
                q.bindValue(i, params[i]);
            ok = q.exec();
        }
    }
    if (!ok)
        throw statementError(db, q);
    return q;
}

QSqlQuery exec(QSqlDatabase& db, const QString& sql, const QVariantList& params)
{
    return exec(static_cast<const QSqlDatabase&>(db), sql, params);
}

int execAffected(const QSqlDatabase& db, const QString& sql, const QVariantList& params)
{
    QSqlQuery q = exec(db, sql, params);
    return q.numRowsAffected();
}

QVariant scalar(const QSqlDatabase& db, const QString& sql, const QVariantList& params)
{
    QSqlQuery q = exec(db, sql, params);
    return q.next() ? q.value(0) : QVariant();
}

RecordSet select(const QSqlDatabase& db, const QString& sql, const QVariantList& params)
{
    QSqlQuery q = exec(db, sql, params);
    return RecordSet::fromQuery(q);
}

QString keyEquals(const QSqlDatabase& db, const QString& column, const QString& key, QVariantList& params)
{
    QString k = key;
    while (k.endsWith(' '))
        k.chop(1);
    // Every text equal to the key up to blanks at its end sorts from the key to the key followed
    // by "!" (the character after the blank); the range keeps an index in use, the test after it
    // drops what else lies in between ("A B" for "A").
    const QString c = quoteName(db, column);
    const Backend b = backendOf(db);
    params << k << k + QLatin1Char('!') << k;
    return QStringLiteral("(%1 >= ? AND %1 < ? AND %2 = %3)")
        .arg(c, foldedKey(b, QStringLiteral("rtrim(%1)").arg(c)), foldedKey(b, QStringLiteral("?")));
}

QString foldedKey(Backend b, const QString& expression)
{
    if (b == Backend::PostgreSQL)
        return QStringLiteral("lower(CAST(%1 AS text) COLLATE \"C\")").arg(expression);
    return QStringLiteral("lower(%1)").arg(expression);
}

QString foldKey(QString text)
{
    for (QChar& ch : text)
        if (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z'))
            ch = QChar(ch.unicode() + ('a' - 'A'));
    return text;
}

QSqlQuery selectByKeys(const QSqlDatabase& db, const QString& table, const QString& keyColumn,
                       const QStringList& columns, const QStringList& keys)
{
    QList<QStringList> tuples;
    tuples.reserve(keys.size());
    for (const QString& k : keys)
        tuples << QStringList{k};
    return selectByKeys(db, table, QStringList{keyColumn}, columns, tuples);
}

QSqlQuery selectByKeys(const QSqlDatabase& db, const QString& table, const QStringList& keyColumns,
                       const QStringList& columns, const QList<QStringList>& keys)
{
    const Backend b = backendOf(db);
    const bool pg = b == Backend::PostgreSQL;
    QStringList picked;
    for (const QString& c : columns)
        picked << QStringLiteral("t.") + quoteName(b, c);
    // A Null part finds nothing, as a Null parameter does.
    QList<QStringList> tuples;
    bool plain = b == Backend::SQLite || pg;
    for (const QStringList& t : keys) {
        bool null = false;
        for (const QString& k : t) {
            null = null || k.isNull();
            plain = plain && !k.contains(QChar(0));
        }
        if (!null)
            tuples << t;
    }
    QVariantList params;
    if (!plain) {
        QStringList any;
        for (const QStringList& t : tuples) {
            QStringList all;
            for (int c = 0; c < keyColumns.size(); ++c)
                all << keyEquals(db, keyColumns[c], t.at(c), params);
            any << QLatin1Char('(') + all.join(QStringLiteral(" AND ")) + QLatin1Char(')');
        }
        return exec(db, QStringLiteral("SELECT %1 FROM %2 t WHERE %3").arg(picked.join(QStringLiteral(", ")), quoteName(b, table),
                                                                         any.isEmpty() ? QStringLiteral("1 = 0") : any.join(QStringLiteral(" OR "))),
                    params);
    }
    // The same range and test as keyEquals, with the keys as the outer loop.
    QStringList match;
    for (int c = 0; c < keyColumns.size(); ++c) {
        const QString column = QStringLiteral("t.") + quoteName(b, keyColumns[c]), low = QStringLiteral("k.lo%1").arg(c);
        match << QStringLiteral("%1 >= %2 AND %1 < k.hi%3 AND %4 = %5")
                     .arg(column, low)
                     .arg(c)
                     .arg(foldedKey(b, QStringLiteral("rtrim(%1)").arg(column)), foldedKey(b, low));
    }
    auto trimmed = [](QString k) {
        while (k.endsWith(QLatin1Char(' ')))
            k.chop(1);
        return k;
    };
    if (pg) {
        // One array of lows and one of highs per key column.
        QStringList names, arrays;
        for (int c = 0; c < keyColumns.size(); ++c) {
            QString lows, highs;
            for (const QStringList& t : tuples) {
                const QString k = trimmed(t.at(c));
                BulkInsert::appendText(lows, k, b);
                BulkInsert::appendText(highs, k + QLatin1Char('!'), b);
            }
            params << QStringLiteral("{") + lows + QStringLiteral("}") << QStringLiteral("{") + highs + QStringLiteral("}");
            names << QStringLiteral("lo%1").arg(c) << QStringLiteral("hi%1").arg(c);
            arrays << QStringLiteral("?::citext[]") << QStringLiteral("?::citext[]");
        }
        // Its estimate for tables it knows no statistics of makes the server compile this
        // millisecond's query to machine code first, for a tenth of a second; not for the
        // rest of this transaction.
        exec(db, QStringLiteral("SELECT set_config('jit', 'off', true)"));
        // Looked up key by key: a join lets the planner, which has not seen the rows this
        // transaction wrote, sort and scan the whole table instead.
        return exec(db,
                    QStringLiteral("SELECT %1 FROM unnest(%2) AS k(%3) CROSS JOIN LATERAL (SELECT %1 FROM %4 t WHERE %5 OFFSET 0) t")
                        .arg(picked.join(QStringLiteral(", ")), arrays.join(QStringLiteral(", ")), names.join(QStringLiteral(", ")),
                             quoteName(b, table), match.join(QStringLiteral(" AND "))),
                    params);
    }
    // One JSON array of key lists.
    QString list;
    for (const QStringList& t : tuples) {
        QString one;
        for (const QString& k : t)
            BulkInsert::appendText(one, trimmed(k), b);
        if (!list.isEmpty())
            list += QLatin1Char(',');
        list += QLatin1Char('[') + one + QLatin1Char(']');
    }
    params << QStringLiteral("[") + list + QStringLiteral("]");
    QStringList parts;
    for (int c = 0; c < keyColumns.size(); ++c)
        parts << QStringLiteral("value->>%1 AS lo%1, (value->>%1) || '!' AS hi%1").arg(c);
    // SQLite takes a CROSS JOIN's tables in the order written: the keys outside.
    return exec(db,
                QStringLiteral("SELECT %1 FROM (SELECT %2 FROM json_each(?)) k CROSS JOIN %3 t ON %4")
                    .arg(picked.join(QStringLiteral(", ")), parts.join(QStringLiteral(", ")), quoteName(b, table),
                         match.join(QStringLiteral(" AND "))),
                params);
}

qint64 insertReturningKey(const QSqlDatabase& db, const QString& table, const QStringList& columns,
                          const QVariantList& values, const QString& keyColumn)
{
    const Backend b = backendOf(db);
    QStringList names, marks;
    for (const QString& c : columns) {
        names << quoteName(b, c);
        marks << "?";
    }
    QString sql = "INSERT INTO " + quoteName(b, table);
    sql += columns.isEmpty() ? QString(" DEFAULT VALUES") : " (" + names.join(", ") + ") VALUES (" + marks.join(", ") + ")";
    if (b == Backend::PostgreSQL) {
        QSqlQuery q = exec(db, sql + " RETURNING " + quoteName(b, keyColumn), values);
        if (!q.next())
            throw DbError(-1, "The database returned no key for the new row of " + table);
        return q.value(0).toLongLong();
    }
    exec(db, sql, values);
    // Through sqliteodbc neither RETURNING nor lastInsertId works; the same connection knows it.
    return scalar(db, "SELECT last_insert_rowid()").toLongLong();
}

qint64 insertRows(const QSqlDatabase& db, const QString& table, const QStringList& columns,
                  const QList<QVariantList>& rows)
{
    if (rows.size() < BulkInsert::kFewRows || columns.isEmpty())
        return insertValueLists(db, table, columns, rows);
    return BulkInsert(db, table, columns).insert(rows);
}

qint64 insertValueLists(const QSqlDatabase& db, const QString& table, const QStringList& columns,
                        const QList<QVariantList>& rows)
{
    if (rows.isEmpty() || columns.isEmpty())
        return 0;
    const Backend b = backendOf(db);
    QStringList names;
    for (const QString& c : columns)
        names << quoteName(b, c);
    const QString head = "INSERT INTO " + quoteName(b, table) + " (" + names.join(", ") + ") VALUES ";
    const QString oneRow = "(" + QStringList(columns.size(), "?").join(", ") + ")";
    // Stay well under the bound-parameter limits of both engines: psqlODBC loses its footing
    // when the description of a statement's parameters outgrows its socket buffer (some 8,000
    // parameters of a wide table's rows already do).
    const int perStatement = std::max(1, std::min(500, 2000 / int(columns.size())));

    checkConnection(db);
    qint64 written = 0;
    QSqlQuery q(db);
    int preparedFor = -1;
    for (qsizetype start = 0; start < rows.size(); start += perStatement) {
        const int n = int(std::min<qsizetype>(perStatement, rows.size() - start));
        if (n != preparedFor) {
            QStringList all(n, oneRow);
            if (!q.prepare(head + all.join(", ")))
                throw statementError(db, q, table);
            preparedFor = n;
        }
        int p = 0;
        for (int r = 0; r < n; ++r) {
            const QVariantList& row = rows[start + r];
            if (row.size() != columns.size())
                throw DbError(-1, QString("Row %1 for %2 has %3 values for %4 columns")
                                      .arg(start + r + 1).arg(table).arg(row.size()).arg(columns.size()));
            for (int c = 0; c < row.size(); ++c) {
                const QVariant& v = row[c];
                // The driver would cut the text at the character; refused, never stored shortened.
                if (v.typeId() == QMetaType::QString && hasUnstorableCharacter(*static_cast<const QString*>(v.constData())))
                    throw DbError(-1, refusedValueText(table, QString::number(start + r + 1), columns[c], v,
                                                       QStringLiteral("holds a character the database cannot store")));
                q.bindValue(p++, v);
            }
        }
        if (!q.exec())
            throw statementError(db, q, table);
        written += n;
    }
    return written;
}

namespace {

// Open transactions per connection name, and whether an inner one rolled back.
struct Nesting
{
    int depth = 0;
    bool doomed = false;
};

Nesting& nesting(const QSqlDatabase& db)
{
    static QHash<QString, Nesting> all;
    return all[db.connectionName()];
}

} // namespace

Transaction::Transaction(const QSqlDatabase& db) : m_db(db)
{
    checkConnection(m_db);
    Nesting& n = nesting(m_db);
    if (n.depth == 0) {
        if (!m_db.transaction())
            throw statementError(m_db, m_db.lastError(), "begin transaction");
        n.doomed = false;
    }
    ++n.depth;
    m_open = true;
}

Transaction::~Transaction()
{
    rollback();
}

void Transaction::commit()
{
    if (!m_open)
        return;
    m_open = false;
    Nesting& n = nesting(m_db);
    if (--n.depth > 0)
        return;
    if (n.doomed) {
        m_db.rollback();
        throw DbError(-1, "The transaction was rolled back by a step inside it.");
    }
    if (!m_db.commit()) {
        const QSqlError e = m_db.lastError();
        m_db.rollback();
        throw statementError(m_db, e, "commit");
    }
}

void Transaction::rollback()
{
    if (!m_open)
        return;
    m_open = false;
    Nesting& n = nesting(m_db);
    if (--n.depth > 0)
        n.doomed = true;
    else
        m_db.rollback();
}

} // namespace db
