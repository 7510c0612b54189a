#include "Connection.h"
#include "DbError.h"
#include "Schema.h"
#include "Sql.h"

#include "platform/InstallationSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSet>
#include <QSqlQuery>
#include <QSqlResult>
#include <QThread>
#include <sql.h>
#include <sqlext.h>
#include <sys/stat.h>

#include <optional>

namespace db {

namespace {

// Qt's ODBC driver rewrites the database name it is given: it puts "DSN=" (or "FILEDSN=" when
// the text holds ".dsn") in front unless the text holds "DRIVER=" or "SERVER=", and it appends
// ";PWD=" and the password unchanged. A key that drivers ignore and whose name ends in SERVER
// makes it add nothing; the rest of our string follows as the "password".
const QString kPassThroughKey = QStringLiteral("XW_KEEP_AS_IS_SERVER=");

QString braced(const QString& value)
{
    return QLatin1Char('{') + QString(value).replace(QLatin1Char('}'), QLatin1String("}}")) + QLatin1Char('}');
}

// What a program connection needs to be opened again, and which file an SQLite one has open.
struct Opened
{
    QString dsn;
    Backend backend = Backend::Other;
    QString file;
    dev_t device = 0;
    ino_t inode = 0;
    bool lost = false;
};

// Of every thread's connections: read and changed under the lock only.
QMutex& openedLock()
{
    static QMutex lock;
    return lock;
}

QHash<QString, Opened>& opened()
{
    static QHash<QString, Opened> all;
    return all;
}

std::optional<Opened> openedAs(const QString& connectionName)
{
    const QMutexLocker hold(&openedLock());
    const auto it = opened().constFind(connectionName);
    if (it == opened().constEnd())
        return std::nullopt;
    return *it;
}

bool sameFile(const Opened& o)
{
    struct stat now {};
    return ::stat(QFile::encodeName(o.file).constData(), &now) == 0 && now.st_dev == o.device && now.st_ino == o.inode;
}

// Notes the backend and, for SQLite, the identity of the database file.
void remember(const QSqlDatabase& db, const QString& dsn)
{
    Opened o;
    o.dsn = dsn;
    o.backend = backendOf(db);
    if (o.backend == Backend::SQLite) {
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("PRAGMA database_list"))) {
            while (q.next()) {
                if (q.value(1).toString() == QLatin1String("main"))
                    o.file = q.value(2).toString();
            }
        }
        struct stat info {};
        if (!o.file.isEmpty() && ::stat(QFile::encodeName(o.file).constData(), &info) == 0) {
            o.device = info.st_dev;
            o.inode = info.st_ino;
        } else {
            o.file.clear();
        }
    }
    const QMutexLocker hold(&openedLock());
    opened().insert(db.connectionName(), o);
}

bool serverGone(const QSqlDatabase& db)
{
    const QVariant h = db.driver()->handle();
    if (h.metaType() != QMetaType::fromType<SQLHANDLE>())
        return false;
    SQLHANDLE hdbc = *static_cast<const SQLHANDLE*>(h.data());
    SQLUINTEGER dead = SQL_CD_FALSE;
    return hdbc && SQL_SUCCEEDED(SQLGetConnectAttr(hdbc, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr))
           && dead == SQL_CD_TRUE;
}

// Closes a connection and drops the queries kept for it. On PostgreSQL after the close: a kept
// query of an open connection drops its plan with a round trip. Elsewhere before it: SQLite's
// driver does not let go of a connection that still has a statement.
void closeKeepingNoQuery(QSqlDatabase& db)
{
    const bool postgres = backendOf(db) == Backend::PostgreSQL;
    if (!postgres)
        forgetKeptQueries(db.connectionName());
    if (db.isOpen())
        db.close();
    forgetKeptQueries(db.connectionName());
}

// True, after closing it, when the connection is gone.
bool markLostIfGone(const QSqlDatabase& db)
{
    const std::optional<Opened> o = openedAs(db.connectionName());
    if (!o)
        return false;
    if (!o->lost) {
        const bool gone = !db.isOpen() || (!o->file.isEmpty() && !sameFile(*o))
                          || (o->backend != Backend::SQLite && serverGone(db));
        if (!gone)
            return false;
        {
            const QMutexLocker hold(&openedLock());
            const auto it = opened().find(db.connectionName());
            if (it != opened().end())
                it->lost = true;
        }
        // What the action had begun is undone first: a driver does not let go of a connection
        // with a transaction open, and an SQLite file would stay locked.
        QSqlDatabase closing(db);
        if (closing.isOpen())
            closing.rollback();
        closeKeepingNoQuery(closing);
    }
    return true;
}

// A statement that meets rows another workstation holds waits this long, then fails, so that a
// save never hangs on a workstation whose clerk has gone for lunch. SQLite's wait is the data
// source's Timeout=.
void boundLockWaits(const QSqlDatabase& db)
{
    if (backendOf(db) != Backend::PostgreSQL)
        return;
    bool ok = false;
    int seconds = platform::installation().value(QStringLiteral("database"), QStringLiteral("lock_timeout")).toInt(&ok);
    if (!ok || seconds <= 0)
        seconds = 10;
    QSqlQuery q(db);
    q.exec(QStringLiteral("SET lock_timeout = '%1s'").arg(seconds));
}

// The first diagnostic record's state of a failed statement.
QString sqlState(const QSqlQuery& q)
{
    const QSqlResult* r = q.result();
    const QVariant h = r ? r->handle() : QVariant();
    if (h.metaType() != QMetaType::fromType<SQLHANDLE>())
        return {};
    SQLHANDLE hstmt = *static_cast<const SQLHANDLE*>(h.data());
    SQLCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT len = 0;
    if (!hstmt || !SQL_SUCCEEDED(SQLGetDiagRecA(SQL_HANDLE_STMT, hstmt, 1, state, &native, nullptr, 0, &len)))
        return {};
    return QString::fromLatin1(reinterpret_cast<const char*>(state));
}

// state: the statement's diagnostic state, where there was a statement.
bool lockWaitRanOut(const QSqlDatabase& db, const QSqlError& e, const QString& state)
{
    switch (openedAs(db.connectionName()).value_or(Opened()).backend) {
    case Backend::PostgreSQL:
        return state == QLatin1String("55P03");
    case Backend::SQLite:
        // SQLITE_BUSY, or SQLITE_LOCKED
        return e.nativeErrorCode() == QLatin1String("5") || e.nativeErrorCode() == QLatin1String("6")
               || e.databaseText().contains(QLatin1String("database is locked"));
    default:
        return false;
    }
}

bool refusedLogin(const DbError& e)
{
    return e.description().contains(QLatin1String("authentication failed"), Qt::CaseInsensitive)
           || e.description().contains(QLatin1String("no password supplied"), Qt::CaseInsensitive);
}

// Opens a connection just added under its name, or removes it and throws DbError. No other
// handle of it may be held: removing it would leave that one dangling.
QSqlDatabase openAdded(const QString& connectionName, const QString& dsn)
{
    QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    if (!db.open()) {
        const QSqlError err = db.lastError();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        throw DbError(err);
    }
    remember(db, dsn);
    boundLockWaits(db);
    return db;
}

} // namespace

QString connectionString(const QString& dsn, const QString& user, const QString& password)
{
    // A blank too: the launcher hands the name to xwplus on a command line split at blanks.
    static const QRegularExpression forbidden(QStringLiteral("[\\[\\]{}(),;?*=!@\\\\\\s]"));
    if (dsn.trimmed().isEmpty())
        throw DbError(-1, QStringLiteral("Data source name not found: \"%1\"").arg(dsn));
    if (dsn.contains(forbidden))
        throw DbError(-1, QStringLiteral("The data source name \"%1\" cannot be used.\n"
                                         "A data source name may not hold a blank or any of []{}(),;?*=!@\\")
                              .arg(dsn));
    // A key of the PostgreSQL driver, over whatever the data source says (other drivers ignore
    // it): an error rolls the transaction back, instead of a savepoint around every statement.
    QString conn = QStringLiteral("DSN=") + dsn + QStringLiteral(";Protocol=7.4-1");
    if (!user.isEmpty()) {
        // Braced only when it must be: the PostgreSQL driver takes braces around a user name
        // as part of the name.
        const bool plain = !user.contains(QRegularExpression(QStringLiteral("[;{}]"))) && user.trimmed() == user;
        conn += QStringLiteral(";UID=") + (plain ? user : braced(user));
    }
    return conn + QStringLiteral(";PWD=") + braced(password);
}

QSqlDatabase openConnection(const QString& dsn, const QString& user, const QString& password,
                            const QString& connectionName)
{
    const QString whole = connectionString(dsn, user, password);
    closeConnection(connectionName);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), connectionName);
        // Handed over as "<pass-through key>;PWD={password};DSN=...;UID=...", the same keys.
        const qsizetype pwd = whole.indexOf(QLatin1String(";PWD="));
        db.setDatabaseName(kPassThroughKey);
        db.setPassword(whole.mid(pwd + 5) + QLatin1Char(';') + whole.left(pwd));
        db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=120;SQL_ATTR_CONNECTION_TIMEOUT=120"));
    }
    return openAdded(connectionName, dsn);
}

QSqlDatabase openSibling(const QSqlDatabase& of, const QString& connectionName)
{
    const QString dsn = dataSourceOf(of.connectionName());
    closeConnection(connectionName);
    QSqlDatabase::cloneDatabase(of, connectionName);
    return openAdded(connectionName, dsn);
}

QString dataSourceOf(const QString& connectionName)
{
    return openedAs(connectionName).value_or(Opened()).dsn;
}

QSqlDatabase openInstallationConnection(const QString& dsn, const QString& connectionName)
{
    platform::InstallationSettings settings;
    settings.load();
    try {
        return openConnection(dsn, settings.dbUser(), settings.dbPassword(), connectionName);
    } catch (const DbError& e) {
        if (!refusedLogin(e))
            throw;
        throw DbError(e.number(), QStringLiteral("The database refused the database user or password that the "
                                                 "installation settings file %1 holds ([database] user= and "
                                                 "password=); the administrator must correct them there.\n\n%2")
                                      .arg(QDir::toNativeSeparators(settings.path()), e.description()));
    }
}

QSqlDatabase programConnection()
{
    const QString name = QString::fromLatin1(kProgramConnection);
    QSqlDatabase db = QSqlDatabase::database(name, false);
    if (!db.isValid() || !markLostIfGone(db))
        return db;
    const Opened o = openedAs(name).value_or(Opened());
    // A missing SQLite file is not created anew: the driver would make an empty database.
    if (!o.file.isEmpty() && !QFileInfo::exists(o.file))
        return db;
    if (db.open()) {
        remember(db, o.dsn);
        boundLockWaits(db);
        return db;
    }
    db.close();
    return db;
}

namespace {
bool& checkThreads()
{
    static bool on = false;
    return on;
}
} // namespace

void setCheckThreads(bool on)
{
    checkThreads() = on;
}

void checkThread(const QSqlDatabase& db)
{
    const QSqlDriver* driver = db.driver();
    if (!driver || driver->thread() == QThread::currentThread())
        return;
    const QString text = QStringLiteral("The connection \"%1\" was used on a thread other than its own.").arg(db.connectionName());
    if (checkThreads())
        throw DbError(-1, text);
    qWarning("%s", qPrintable(text));
}

void loadDriver()
{
    const QString name = QStringLiteral("xw-load-driver");
    QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name);
    QSqlDatabase::removeDatabase(name);
}

void checkConnection(const QSqlDatabase& db)
{
    checkThread(db);
    if (markLostIfGone(db))
        throw DbError::connectionLost();
}

DbError statementError(const QSqlDatabase& db, const QSqlError& error, const QString& context)
{
    if (markLostIfGone(db))
        return DbError::connectionLost();
    if (lockWaitRanOut(db, error, {}))
        return DbError::recordsBusy();
    return DbError(error, context);
}

DbError statementError(const QSqlDatabase& db, const QSqlQuery& q, const QString& context)
{
    if (markLostIfGone(db))
        return DbError::connectionLost();
    if (lockWaitRanOut(db, q.lastError(), sqlState(q)))
        return DbError::recordsBusy();
    return DbError(q.lastError(), context);
}

void closeConnection(const QString& connectionName)
{
    {
        const QMutexLocker hold(&openedLock());
        opened().remove(connectionName);
    }
    if (!QSqlDatabase::contains(connectionName)) {
        forgetKeptQueries(connectionName);
        return;
    }
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        closeKeepingNoQuery(db);
    }
    forgetKeptQueries(connectionName);
    QSqlDatabase::removeDatabase(connectionName);
}

Backend backendOf(const QSqlDatabase& db)
{
    if (!db.isValid() || !db.isOpen())
        return Backend::Other;
    checkThread(db);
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

QString valuesOf(Backend backend, const QStringList& columns)
{
    QStringList items;
    for (const QString& column : columns) {
        const QString quoted = sqlText(backend, QLatin1Char('{') + column + QLatin1Char('}'));
        items << (backend == Backend::PostgreSQL ? QStringLiteral("COALESCE(%1, NULL) AS %1").arg(quoted) : quoted);
    }
    return items.join(QLatin1String(", "));
}

QString valuesOf(const QSqlDatabase& db, const QStringList& columns)
{
    return valuesOf(backendOf(db), columns);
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
