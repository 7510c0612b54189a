#include "Connection.h"
#include "DbError.h"
#include "Schema.h"

#include "platform/InstallationSettings.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QRegularExpression>
#include <QHash>
#include <QSet>
#include <sql.h>
#include <sqlext.h>

namespace db {

QSqlDatabase openConnection(const QString& dsn, const QString& user, const QString& password,
                            const QString& connectionName)
{
    closeConnection(connectionName);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), connectionName);
    // Qt prefixes "DSN=" itself when the text names no driver.
    QString conn = dsn;
    if (!user.isEmpty())
        conn += ";UID=" + user;
    if (!password.isEmpty())
        conn += ";PWD=" + password;
    db.setDatabaseName(conn);
    db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=120;SQL_ATTR_CONNECTION_TIMEOUT=120"));
    if (!db.open()) {
        const QSqlError err = db.lastError();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        throw DbError(err);
    }
    return db;
}

QSqlDatabase openInstallationConnection(const QString& dsn, const QString& connectionName)
{
    platform::InstallationSettings settings;
    settings.load();
    return openConnection(dsn, settings.dbUser(), settings.dbPassword(), connectionName);
}

QSqlDatabase programConnection()
{
    return QSqlDatabase::database(QString::fromLatin1(kProgramConnection), false);
}

void closeConnection(const QString& connectionName)
{
    if (!QSqlDatabase::contains(connectionName))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

Backend backendOf(const QSqlDatabase& db)
{
    if (!db.isValid() || !db.isOpen())
        return Backend::Other;
    const QVariant h = db.driver()->handle();
    // QODBC hands out its SQLHDBC, a void pointer.
    if (h.metaType() != QMetaType::fromType<SQLHANDLE>())
        return Backend::Other;
    SQLHANDLE hdbc = *static_cast<const SQLHANDLE*>(h.data());
    if (!hdbc)
        return Backend::Other;
    char name[128] = {};
    SQLSMALLINT len = 0;
    if (!SQL_SUCCEEDED(SQLGetInfo(hdbc, SQL_DBMS_NAME, name, sizeof name, &len)))
        return Backend::Other;
    const QString dbms = QString::fromLatin1(name).toLower();
    if (dbms.contains(QLatin1String("sqlite")))
        return Backend::SQLite;
    if (dbms.contains(QLatin1String("postgres")))
        return Backend::PostgreSQL;
    return Backend::Other;
}

QString quoteName(Backend backend, const QString& name)
{
    QString n = name;
    n.replace('"', QLatin1String("\"\""));
    if (backend == Backend::PostgreSQL)
        n = n.toLower();
    return '"' + n + '"';
}

QString quoteName(const QSqlDatabase& db, const QString& name)
{
    return quoteName(backendOf(db), name);
}

namespace {
bool& checkNames()
{
    static bool on = false;
    return on;
}

bool knownName(const QString& name)
{
    static const QSet<QString> names = [] {
        QSet<QString> n{QString::fromLatin1(kConcurTs)};
        for (const Table& t : schema()) {
            n.insert(t.name.toLower());
            for (const Column& c : t.columns)
                n.insert(c.name.toLower());
        }
        return n;
    }();
    return names.contains(name.toLower());
}
} // namespace

void setCheckSqlNames(bool on)
{
    checkNames() = on;
}

QString sqlText(Backend backend, const QString& tmpl)
{
    static const QRegularExpression re(QStringLiteral("\\{([^{}]+)\\}"));
    QString out;
    qsizetype last = 0;
    for (auto it = re.globalMatch(tmpl); it.hasNext();) {
        const auto m = it.next();
        out += tmpl.mid(last, m.capturedStart() - last);
        if (checkNames() && !knownName(m.captured(1)))
            throw DbError(-1, "{" + m.captured(1) + "} names no table or column of the schema");
        out += quoteName(backend, m.captured(1));
        last = m.capturedEnd();
    }
    out += tmpl.mid(last);
    return out;
}

QString sqlText(const QSqlDatabase& db, const QString& tmpl)
{
    return sqlText(backendOf(db), tmpl);
}

} // namespace db
