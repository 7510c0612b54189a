#include "Installer.h"

#include "PasswordHash.h"
#include "db/SchemaInstaller.h"
#include "db/Sql.h"
#include "db/DlrDataTable.h"
#include "db/UsersTable.h"

namespace Installer {

namespace u = db::users;

QStringList installSchema(QSqlDatabase& conn)
{
    QStringList done = db::installSchema(conn);
    // The programs never insert the dealer record: it exists from the installation on.
    if (db::scalar(conn, db::sqlText(conn, "SELECT count(*) FROM {DLRDATA}")).toInt() == 0) {
        db::insertReturningKey(conn, db::dlrdata::table, {db::dlrdata::DEALERSHIP_NAME, db::dlrdata::MARK_UP_FACTOR},
                               {QString(), 1.0}, db::dlrdata::ID);
        done << "dealer record";
    }
    return done;
}

bool addUser(const QSqlDatabase& conn, const QString& login, const QString& name, const QString& password,
             const QStringList& rights)
{
    if (db::scalar(conn, db::sqlText(conn, "SELECT count(*) FROM {Users} WHERE {login} = ?"), {login}).toInt() > 0)
        return false;
    QStringList cols{u::login, u::name, u::password};
    QVariantList vals{login, name, PasswordHash::hash(password)};
    for (const QString& r : u::rights) {
        cols << r;
        vals << (rights.contains(r, Qt::CaseInsensitive) ? 1 : 0);
    }
    db::insertReturningKey(conn, u::table, cols, vals, u::ID);
    return true;
}

bool createAdmin(const QSqlDatabase& conn, const QString& password)
{
    return addUser(conn, "admin", "Admin", password, u::rights);
}

bool setPassword(const QSqlDatabase& conn, const QString& login, const QString& password)
{
    return db::execAffected(conn, db::sqlText(conn, "UPDATE {Users} SET {password} = ? WHERE {login} = ?"),
                            {PasswordHash::hash(password), login.trimmed()}) == 1;
}

} // namespace Installer
