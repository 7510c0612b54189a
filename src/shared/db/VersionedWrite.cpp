#include "VersionedWrite.h"
#include "DbError.h"
#include "Schema.h"
#include "Sql.h"

namespace db {

namespace {
std::function<void()>& hook()
{
    static std::function<void()> h;
    return h;
}
} // namespace

void setVersionedWriteHook(std::function<void()> h)
{
    hook() = std::move(h);
}

std::optional<QByteArray> updateVersioned(const QSqlDatabase& db, const QString& table, const QString& keyColumn,
                                          const QVariant& key, const QByteArray& version,
                                          const QStringList& columns, const QVariantList& values)
{
    if (columns.size() != values.size())
        throw DbError(-1, QString("%1 values for %2 columns of %3").arg(values.size()).arg(columns.size()).arg(table));
    if (version.isEmpty() || columns.isEmpty())
        return std::nullopt;
    const Backend b = backendOf(db);
    QStringList sets;
    for (const QString& c : columns)
        sets << quoteName(b, c) + " = ?";
    const QString where = " WHERE " + quoteName(b, keyColumn) + " = ? AND " + quoteName(b, kConcurTs) + " = ?";
    const QString update = "UPDATE " + quoteName(b, table) + " SET " + sets.join(", ") + where;
    const QVariantList params = values + QVariantList{key, version};

    if (b == Backend::PostgreSQL) {
        QSqlQuery q = exec(db, update + " RETURNING " + quoteName(b, kConcurTs), params);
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

} // namespace db
