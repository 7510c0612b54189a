/*
 * Writes rows of versioned tables and returns the row version that the caller's own statement
 * produced. PostgreSQL reads that version through RETURNING in the same statement. On other
 * backends, the write and the read of the version share one Transaction on the same connection.
 * Both functions quote names with quoteName for the detected backend and pass values as positional
 * parameters. A process-wide hook runs right after each successful write.
 */
#include "VersionedWrite.h"
#include "DbError.h"
#include "Schema.h"
#include "Sql.h"

namespace db {

namespace {
std::function<void()>& hook()
{
    // Function-local static: one hook shared by the whole process and empty until set, so the if
    // (hook()) checks skip it by default.
    static std::function<void()> h;
    return h;
}
} // namespace

void setVersionedWriteHook(std::function<void()> h)
{
    // Replaces any earlier hook; an empty function switches it off.
    hook() = std::move(h);
}

std::optional<QByteArray> updateVersioned(const QSqlDatabase& db, const QString& table, const QString& keyColumn,
                                          const QVariant& key, const QByteArray& version,
                                          const QStringList& columns, const QVariantList& values)
{
    // Checked first, so a mismatch throws even when the version is empty.
    if (columns.size() != values.size())
        throw DbError(-1, QString("%1 values for %2 columns of %3").arg(values.size()).arg(columns.size()).arg(table));
    // An empty version or no columns returns nullopt without sending any SQL.
    if (version.isEmpty() || columns.isEmpty())
        return std::nullopt;
    const Backend b = backendOf(db);
    QStringList sets;
    for (const QString& c : columns)
        sets << quoteName(b, c) + " = ?";
    const QString where = " WHERE " + quoteName(b, keyColumn) + " = ? AND " + quoteName(b, kConcurTs) + " = ?";
    const QString update = "UPDATE " + quoteName(b, table) + " SET " + sets.join(", ") + where;
    // Parameters follow the placeholders: each SET value in column order, then the key, then the
    // old version. For two columns that makes four parameters.
    const QVariantList params = values + QVariantList{key, version};

    if (b == Backend::PostgreSQL) {
        QSqlQuery& q = execKept(db, update + " RETURNING " + quoteName(b, kConcurTs), params);
        if (!q.next())
            return std::nullopt;
        const QByteArray written = q.value(0).toByteArray();
        if (hook())
            hook()();
        return written;
    }

    // SQLite has no RETURNING through its ODBC driver: the write lock taken by the update keeps
    // every other writer out until the version is read.
    Transaction t(db);
    // Anything other than exactly one changed row returns before commit, leaving the transaction
    // uncommitted.
    if (execAffected(db, update, params) != 1)
        return std::nullopt;
    if (hook())
        hook()();
    const QVariant written = scalar(db, "SELECT " + quoteName(b, kConcurTs) + " FROM " + quoteName(b, table) + " WHERE "
                                            + quoteName(b, keyColumn) + " = ?",
                                    {key});
    t.commit();
    return written.toByteArray();
}

InsertedRow insertVersioned(const QSqlDatabase& db, const QString& table, const QStringList& columns,
                            const QVariantList& values, const QString& keyColumn)
{
    if (columns.size() != values.size())
        throw DbError(-1, QString("%1 values for %2 columns of %3").arg(values.size()).arg(columns.size()).arg(table));
    const Backend b = backendOf(db);
    QStringList names;
    for (const QString& c : columns)
        names << quoteName(b, c);
    QString insert = "INSERT INTO " + quoteName(b, table);
    // No columns gives INSERT ... DEFAULT VALUES; otherwise there is one ? per column, so three
    // columns give VALUES (?, ?, ?).
    insert += columns.isEmpty() ? QString(" DEFAULT VALUES")
                                : " (" + names.join(", ") + ") VALUES (" + QStringList(columns.size(), "?").join(", ") + ")";
    const QString written = quoteName(b, keyColumn) + ", " + quoteName(b, kConcurTs);

    InsertedRow row;
    if (b == Backend::PostgreSQL) {
        QSqlQuery& q = execKept(db, insert + " RETURNING " + written, values);
        if (!q.next())
            throw DbError(-1, "The database returned no key for the new row of " + table);
        // The key column is read as a 64-bit integer, so keyColumn has to hold an integer key.
        row = {q.value(0).toLongLong(), q.value(1).toByteArray()};
        if (hook())
            hook()();
        return row;
    }

    // Through sqliteodbc neither RETURNING nor lastInsertId works: the same connection reads the
    // row it has just written, while the write lock of the insert keeps every other writer out.
    Transaction t(db);
    exec(db, insert, values);
    if (hook())
        hook()();
    // last_insert_rowid() belongs to this connection, so the select finds the row this insert
    // wrote.
    const RecordSet rs = select(db, "SELECT " + written + " FROM " + quoteName(b, table) + " WHERE rowid = last_insert_rowid()");
    if (rs.isEmpty())
        throw DbError(-1, "The database returned no key for the new row of " + table);
    row = {rs.row(0).value(0).toLongLong(), rs.row(0).value(1).toByteArray()};
    t.commit();
    return row;
}

} // namespace db
