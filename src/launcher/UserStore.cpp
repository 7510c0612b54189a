/*
 * Runs the launcher's statements on the Users table through the db helpers, with every value bound
 * as a positional parameter. The version checks in unchanged and remove match both the ID and the
 * stored concur_ts bytes, so a row edited or deleted since it was read counts as changed. update
 * and insert hand their writing to the db layer's versioned update and key-returning insert.
 */
#include "UserStore.h"

#include "db/Connection.h"
#include "db/Sql.h"
#include "db/UsersTable.h"
#include "db/VersionedWrite.h"

namespace UserStore {

namespace u = db::users;

db::RecordSet byLogin(const QSqlDatabase& conn, const QString& login)
{
    return db::select(conn, db::sqlText(conn, "SELECT * FROM {Users} WHERE {login} = ?"), {login});
}

db::RecordSet listed(const QSqlDatabase& conn, const QStringList& columns)
{
    // The caller supplies the column names, so each one is quoted before they are joined into the
    // select list. The excluded login is still bound as a parameter.
    QStringList quotedColumns;
    for (const QString& c : columns)
        quotedColumns << db::quoteName(conn, c);
    return db::select(conn,
                      "SELECT " + quotedColumns.join(", ") + db::sqlText(conn, " FROM {Users} WHERE {login} <> ? ORDER BY {name}, {ID}"),
                      {QStringLiteral("admin")});
}

bool loginTaken(const QSqlDatabase& conn, const QString& login, int exceptId)
{
    // Excluding exceptId lets a user keep their own log-in while it is being edited.
    return db::scalar(conn, db::sqlText(conn, "SELECT count(*) FROM {Users} WHERE {login} = ? AND {ID} <> ?"),
                      {login, exceptId})
               .toInt()
        > 0;
}

bool unchanged(const QSqlDatabase& conn, int id, const QByteArray& version)
{
    const QString sameRow = db::sqlText(conn, " WHERE {ID} = ? AND {concur_ts} = ?");
    return db::scalar(conn, db::sqlText(conn, "SELECT count(*) FROM {Users}") + sameRow, {id, version}).toInt() == 1;
}

std::optional<QByteArray> update(const QSqlDatabase& conn, int id, const QByteArray& version, const QStringList& columns,
                                 const QVariantList& values)
{
    return db::updateVersioned(conn, u::table, u::ID, id, version, columns, values);
}

void insert(const QSqlDatabase& conn, const QStringList& columns, const QVariantList& values)
{
    db::insertReturningKey(conn, u::table, columns, values, u::ID);
}

bool remove(const QSqlDatabase& conn, int id, const QByteArray& version)
{
    // Exactly one deleted row means the ID and the version still matched. Zero means the row has
    // changed or is gone.
    return db::execAffected(conn, db::sqlText(conn, "DELETE FROM {Users} WHERE {ID} = ? AND {concur_ts} = ?"), {id, version})
        == 1;
}

} // namespace UserStore
