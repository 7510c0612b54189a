#include "Sql.h"
#include "BulkInsert.h"
#include "ColumnValue.h"
#include "DbError.h"

#include <QHash>
#include <QMutex>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>

#include <map>
#include <memory>

namespace db {

namespace {

// A statement on a query of its own.
QSqlQuery execOwn(const QSqlDatabase& db, const QString& sql, const QVariantList& params, const QString& context = {})
{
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
        throw statementError(db, q, context);
    return q;
}

// The statement's first word, upper case.
QString firstWord(const QString& sql)
{
    qsizetype from = 0;
    while (from < sql.size() && sql[from].isSpace())
        ++from;
    qsizetype to = from;
    while (to < sql.size() && sql[to].isLetter())
        ++to;
    return sql.mid(from, to - from).toUpper();
}

// A statement that returns no rows, only a count of them.
bool isPlainDataChange(const QString& sql)
{
    const QString w = firstWord(sql);
    return (w == QLatin1String("INSERT") || w == QLatin1String("UPDATE") || w == QLatin1String("DELETE"))
           && !sql.contains(QLatin1String("RETURNING"), Qt::CaseInsensitive);
}

// After a table changed, a kept plan that read its columns would be refused ("cached plan must
// not change result type").
bool changesTables(const QString& sql)
{
    const QString w = firstWord(sql);
    return w == QLatin1String("CREATE") || w == QLatin1String("ALTER") || w == QLatin1String("DROP");
}

// The queries kept for one connection, by statement text. The driver and its connection handle
// tell a connection opened again under the same name, whose statements are gone.
struct KeptQueries
{
    struct Entry
    {
        std::shared_ptr<QSqlQuery> query;
        quint64 used = 0;
    };
    const QSqlDriver* driver = nullptr;
    const void* handle = nullptr;
    QHash<QString, Entry> byText;
    // The last statement that had nothing to keep.
    std::shared_ptr<QSqlQuery> own;
    qsizetype chars = 0;
    quint64 clock = 0;
};

// Each kept text is a plan in the server's memory: beyond these the longest unused goes.
constexpr qsizetype kKeptTexts = 256;
constexpr qsizetype kKeptChars = qsizetype(1) << 19;

// Every thread's connections, each used by its own thread alone: the map is guarded, an entry is
// not (a map's entries stay where they are while others come and go). Never destroyed: at the
// program's end the connections may be gone before it.
QMutex& keptLock()
{
    static auto* lock = new QMutex;
    return *lock;
}

std::map<QString, KeptQueries>& keptMap()
{
    static auto* all = new std::map<QString, KeptQueries>;
    return *all;
}

KeptQueries& keptQueries(const QString& connectionName)
{
    const QMutexLocker hold(&keptLock());
    return keptMap()[connectionName];
}

void dropLeastUsed(KeptQueries& kept)
{
    auto oldest = kept.byText.begin();
    for (auto it = kept.byText.begin(); it != kept.byText.end(); ++it)
        if (it->used < oldest->used)
            oldest = it;
    kept.chars -= oldest.key().size();
    kept.byText.erase(oldest);
}

} // namespace

QSqlQuery exec(const QSqlDatabase& db, const QString& sql, const QVariantList& params)
{
    if (!params.isEmpty() && isPlainDataChange(sql)) {
        QSqlQuery& kept = execKept(db, sql, params);
        // Shared with the kept query: it holds no rows, only the count, which stays until the
        // text runs again.
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        return QSqlQuery(kept);
        QT_WARNING_POP
    }
    checkConnection(db);
    if (changesTables(sql))
        forgetKeptQueries(db.connectionName());
    return execOwn(db, sql, params);
}

QSqlQuery& execKept(const QSqlDatabase& db, const QString& sql, const QVariantList& params, const QString& context)
{
    checkConnection(db);
    const QString name = db.connectionName();
    KeptQueries& kept = keptQueries(name);
    if (params.isEmpty() || backendOf(db) != Backend::PostgreSQL) {
        // Nothing to keep: the query is the caller's until its next call of this kind.
        kept.own = std::make_shared<QSqlQuery>(execOwn(db, sql, params, context));
        return *kept.own;
    }
    const QVariant h = db.driver()->handle();
    const void* handle = h.metaType() == QMetaType::fromType<void*>() ? *static_cast<void* const*>(h.data()) : nullptr;
    if (kept.driver != db.driver() || kept.handle != handle) {
        kept = KeptQueries();
        kept.driver = db.driver();
        kept.handle = handle;
    }
    auto it = kept.byText.find(sql);
    if (it == kept.byText.end()) {
        while (!kept.byText.isEmpty() && (kept.byText.size() >= kKeptTexts || kept.chars + sql.size() > kKeptChars))
            dropLeastUsed(kept);
        auto q = std::make_shared<QSqlQuery>(db);
        q->setForwardOnly(true);
        if (!q->prepare(sql))
            throw statementError(db, *q, context);
        it = kept.byText.insert(sql, {q, 0});
        kept.chars += sql.size();
    }
    it->used = ++kept.clock;
    // Held here too: looking into a failure may close the connection and drop what it kept.
    const std::shared_ptr<QSqlQuery> q = it->query;
    for (int i = 0; i < params.size(); ++i)
        q->bindValue(i, params[i]);
    const bool ok = q->exec();
    // The values are the caller's; a long text is not held until the text's next run.
    for (int i = 0; i < params.size(); ++i)
        q->bindValue(i, QVariant());
    if (!ok) {
        const DbError e = statementError(db, *q, context);
        const QMutexLocker hold(&keptLock());
        auto k = keptMap().find(name);
        if (k != keptMap().end() && k->second.byText.remove(sql))
            k->second.chars -= sql.size();
        throw e;
    }
    return *q;
}

void forgetKeptQueries(const QString& connectionName)
{
    KeptQueries gone;
    {
        const QMutexLocker hold(&keptLock());
        auto k = keptMap().find(connectionName);
        if (k == keptMap().end())
            return;
        gone = std::move(k->second);
        keptMap().erase(k);
    }
    // The queries go here, outside the lock: closing one may be a round trip to the server.
}

QSqlQuery exec(QSqlDatabase& db, const QString& sql, const QVariantList& params)
{
    return exec(static_cast<const QSqlDatabase&>(db), sql, params);
}

int execAffected(const QSqlDatabase& db, const QString& sql, const QVariantList& params)
{
    return execKept(db, sql, params).numRowsAffected();
}

QVariant scalar(const QSqlDatabase& db, const QString& sql, const QVariantList& params)
{
    QSqlQuery& q = execKept(db, sql, params);
    const QVariant v = q.next() ? q.value(0) : QVariant();
    q.finish(); // the driver lets go of the rows a kept query read
    return v;
}

RecordSet select(const QSqlDatabase& db, const QString& sql, const QVariantList& params)
{
    QSqlQuery& q = execKept(db, sql, params);
    RecordSet rs = RecordSet::fromQuery(q);
    q.finish();
    return rs;
}

std::optional<QVariant> firstValue(const QSqlDatabase& db, const QString& sql, const QVariantList& params)
{
    const RecordSet rs = select(db, sql, params);
    if (rs.isEmpty())
        return std::nullopt;
    return rs.row(0).value(0);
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
        QSqlQuery& q = execKept(db, sql + " RETURNING " + quoteName(b, keyColumn), values);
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

    qint64 written = 0;
    QString sql;
    int preparedFor = -1;
    QVariantList values;
    for (qsizetype start = 0; start < rows.size(); start += perStatement) {
        const int n = int(std::min<qsizetype>(perStatement, rows.size() - start));
        if (n != preparedFor) {
            sql = head + QStringList(n, oneRow).join(", ");
            preparedFor = n;
        }
        values.clear();
        values.reserve(n * columns.size());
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
                values << v;
            }
        }
        execKept(db, sql, values, table);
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

// Guarded as the kept queries are.
Nesting& nesting(const QSqlDatabase& db)
{
    static QMutex lock;
    static std::map<QString, Nesting> all;
    const QMutexLocker hold(&lock);
    return all[db.connectionName()];
}

// Leaves a transaction's level once: the connection's nesting, or null when it was left before.
Nesting* leaveLevel(bool& open, const QSqlDatabase& db)
{
    if (!open)
        return nullptr;
    open = false;
    Nesting& n = nesting(db);
    --n.depth;
    return &n;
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
    Nesting* n = leaveLevel(m_open, m_db);
    if (!n || n->depth > 0)
        return;
    if (n->doomed) {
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
    Nesting* n = leaveLevel(m_open, m_db);
    if (!n)
        return;
    if (n->depth > 0)
        n->doomed = true;
    else
        m_db.rollback();
}

void holdAgainstOtherWriters(const QSqlDatabase& db, const QStringList& tables)
{
    if (tables.isEmpty())
        return;
    QStringList names;
    for (const QString& t : tables)
        names << quoteName(db, t);
    if (backendOf(db) == Backend::PostgreSQL)
        exec(db, QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(names.join(QStringLiteral(", "))));
    else
        exec(db, QStringLiteral("DELETE FROM %1 WHERE 1 = 0").arg(names.front()));
}

bool isEmptyTable(const QSqlDatabase& db, const QString& table)
{
    return !firstValue(db, QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(quoteName(db, table)));
}

} // namespace db
