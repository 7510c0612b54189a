/*
 * Builds each test's database behind a data source name appended to a private odbc.ini in a
 * temporary folder for the process, and removes both when the TestDatabase goes. setUpEnvironment
 * must run first: it creates the driver file, the empty data source file and the settings file,
 * and points ODBC at them. On PostgreSQL every create and drop goes through one shared admin
 * connection, and each database is copied from a template that holds the schema. On SQLite the
 * template file is copied instead. The template's name is kept per backend until dropTemplate
 * clears it, and a serial number keeps each test's source and database names apart within the
 * process.
 */
#include "TestDatabase.h"

#include "db/DbError.h"
#include "db/SchemaInstaller.h"
#include "db/Sql.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QSet>
#include <QTextStream>
#include <atomic>

namespace {

const char* kOdbcDir = "/usr/lib/x86_64-linux-gnu/odbc/";

// A function-local static, so the folder is made at first use and removed at exit along with every
// odbc.ini, settings file and SQLite database of the process.
QTemporaryDir& envDir()
{
    static QTemporaryDir dir(QDir::tempPath() + "/xwtest-XXXXXX");
    return dir;
}

// An unset variable and one set to empty text both give the fallback.
QString env(const char* name, const QString& fallback = {})
{
    const QString v = qEnvironmentVariable(name);
    return v.isEmpty() ? fallback : v;
}

// Names this process's databases on the shared test server. The process number alone repeats: a
// run that builds from scratch wraps the numbers, and a test that crashed left its databases.
QString processTag()
{
    // Computed once per process. The low 24 bits of a random number become six hex digits padded
    // with zeros: pid 4321 with random bits 0x12abc gives "4321_012abc".
    static const QString tag = QString("%1_%2")
                                   .arg(QCoreApplication::applicationPid())
                                   .arg(QRandomGenerator::system()->generate() & 0xffffff, 6, 16, QChar('0'));
    return tag;
}

int serial()
{
    // The first call returns 1, so sources are named xwtest_1, xwtest_2 and so on.
    static std::atomic<int> n{0};
    return ++n;
}

void appendDsn(const QString& name, const QStringList& lines)
{
    QFile f(envDir().path() + "/odbc.ini");
    // Append mode keeps the earlier sections; each section ends with a blank line.
    if (!f.open(QIODevice::Append | QIODevice::Text))
        qFatal("cannot write odbc.ini");
    QTextStream out(&f);
    out << "[" << name << "]\n";
    for (const QString& l : lines)
        out << l << "\n";
    out << "\n";
}

// Takes out the sections of the data source and of its aliases. The driver manager reads the whole
// file again for every key a driver asks for at a connect, slower than linearly in its length: a
// file that kept every test's sections took seconds per connect by the end of a test program.
void removeDsn(const QString& name)
{
    QFile f(envDir().path() + "/odbc.ini");
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    const QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
    f.close();
    QStringList kept;
    bool dropping = false;
    for (const QString& l : lines) {
        // A header decides for every line up to the next header, and lines before any header are
        // kept. The underscore in the prefix makes xwtest_1 drop xwtest_1_quick but not xwtest_12.
        if (l.startsWith('['))
            dropping = l == '[' + name + ']' || l.startsWith('[' + name + '_');
        if (!dropping)
            kept << l;
    }
    // Trailing blank lines go, so the rewritten file ends with one blank line, as appendDsn leaves
    // it.
    while (!kept.isEmpty() && kept.last().trimmed().isEmpty())
        kept.removeLast();
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        qFatal("cannot write odbc.ini");
    // When nothing is kept, the file stays truncated to empty.
    if (!kept.isEmpty())
        f.write((kept.join('\n') + "\n\n").toUtf8());
}

// The defaults read the environment at each call; addPostgresSource passes another server's host
// and port instead.
QStringList pgDsnLines(const QString& database, const QString& host = env("XW_PG_HOST"),
                       const QString& port = env("XW_PG_PORT", "5432"))
{
    return {QString("Driver=%1psqlodbcw.so").arg(kOdbcDir),
            "Servername=" + host,
            "Port=" + port,
            "Database=" + database,
            "Protocol=7.4-1",
            "BoolsAsChar=0",
            "CommLog=0",
            "Debug=0",
            "TextAsLongVarchar=1",
            "UnknownsAsLongVarchar=1",
            "MaxVarcharSize=8190",
            "MaxLongVarcharSize=1048576",
            "UseServerSidePrepare=1"};
}

QStringList sqliteDsnLines(const QString& file)
{
    return {QString("Driver=%1libsqlite3odbc.so").arg(kOdbcDir), "Database=" + file, "FKSupport=1",
            "Timeout=10000", "JournalMode=WAL", "NoWCHAR=0"};
}

bool onPostgres(db::Backend backend)
{
    return backend == db::Backend::PostgreSQL;
}

// The server's test user, whatever the run's backend: the installation settings hold the user of
// the run's own backend only.
QSqlDatabase openAs(db::Backend backend, const QString& dsn, const QString& connectionName)
{
    if (backend == TestDatabase::backend())
        return db::openInstallationConnection(dsn, connectionName);
    return onPostgres(backend) ? db::openConnection(dsn, env("XW_PG_USER"), env("XW_PG_PASSWORD"), connectionName)
                               : db::openConnection(dsn, {}, {}, connectionName);
}

QSqlDatabase openAdmin(const QString& connectionName)
{
    return openAs(db::Backend::PostgreSQL, "xwtest_admin", connectionName);
}

// Creates and drops the test databases: one connection for the whole test program, opened again
// once when the server went away under it (a test that stops the server).
void adminExec(const QString& sql)
{
    const QString conn = "xwtest-admin";
    // The first failure closes the stale connection and tries once more with a new one. A second
    // failure closes it again and rethrows.
    for (int attempt = 0;; ++attempt) {
        try {
            QSqlDatabase admin = QSqlDatabase::database(conn, false);
            if (!admin.isOpen())
                admin = openAdmin(conn);
            db::exec(admin, sql);
            return;
        } catch (const db::DbError&) {
            db::closeConnection(conn);
            if (attempt > 0)
                throw;
        }
    }
}

// A copy of the template: file by file, which on a small database is several times as quick as
// writing every page of it to the server's log, the default.
QString createFrom(const QString& name, const QString& tmpl)
{
    // With a template, ("xwt_T_3", "xwt_T_tmpl") gives "CREATE DATABASE xwt_T_3 TEMPLATE
    // xwt_T_tmpl STRATEGY = FILE_COPY"; without one, the database is created empty.
    return "CREATE DATABASE " + name + (tmpl.isEmpty() ? QString() : " TEMPLATE " + tmpl + " STRATEGY = FILE_COPY");
}

QString& templateName(db::Backend backend)
{
    // Slot 0 is SQLite and slot 1 is PostgreSQL; an empty slot means no template has been made
    // yet.
    static QString names[2];
    return names[onPostgres(backend) ? 1 : 0];
}

// Schema installed once per process and backend, copied for each test.
QString templateDatabase(db::Backend backend)
{
    QString& name = templateName(backend);
    if (!name.isEmpty())
        return name;
    const QString conn = "xwtest-template";
    const QString dsn = onPostgres(backend) ? "xwtest_tmpl_pg" : "xwtest_tmpl";
    if (onPostgres(backend)) {
        name = QString("xwt_%1_tmpl").arg(processTag());
        adminExec(createFrom(name, {}));
        appendDsn(dsn, pgDsnLines(name));
        {
            // The inner scope releases the handle before closeConnection removes the connection.
            QSqlDatabase t = openAs(backend, dsn, conn);
            db::installSchema(t);
        }
        db::closeConnection(conn);
    } else {
        name = envDir().path() + "/template.db";
        appendDsn(dsn, sqliteDsnLines(name));
        {
            QSqlDatabase t = openAs(backend, dsn, conn);
            db::installSchema(t);
            // Folds the write-ahead log into the main file, so copying template.db alone carries
            // the whole schema.
            db::exec(t, "PRAGMA wal_checkpoint(TRUNCATE)");
        }
        db::closeConnection(conn);
    }
    return name;
}

} // namespace

db::Backend TestDatabase::backend()
{
    // Any value other than "pg", in any letter case, means SQLite.
    return env("XW_TEST_BACKEND", "sqlite").toLower() == "pg" ? db::Backend::PostgreSQL : db::Backend::SQLite;
}

bool TestDatabase::available(QString* why)
{
    return available(backend(), why);
}

bool TestDatabase::available(db::Backend backend, QString* why)
{
    // Only PostgreSQL can be missing; SQLite is always available.
    if (onPostgres(backend) && env("XW_PG_HOST").isEmpty()) {
        if (why)
            *why = "no PostgreSQL server was started for the tests (run scripts/test)";
        return false;
    }
    return true;
}

QString TestDatabase::environmentFolder()
{
    return envDir().path();
}

void TestDatabase::setUpEnvironment()
{
    const QString dir = envDir().path();
    {
        QFile inst(dir + "/odbcinst.ini");
        // Truncating gives every process empty files; the data sources come later, from appendDsn.
        inst.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);
        QTextStream(&inst) << "[ODBC]\nTrace=No\n\n";
        QFile ini(dir + "/odbc.ini");
        ini.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);
    }
    // ODBCSYSINI names the folder holding odbcinst.ini, and ODBCINI names the data source file.
    qputenv("ODBCSYSINI", dir.toLocal8Bit());
    qputenv("ODBCINI", (dir + "/odbc.ini").toLocal8Bit());
    {
        QFile conf(dir + "/torvansuite.conf");
        conf.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);
        QTextStream out(&conf);
        out << "[database]\n";
        // The user and password are written only on a PostgreSQL run.
        if (backend() == db::Backend::PostgreSQL)
            out << "user=" << env("XW_PG_USER") << "\npassword=" << env("XW_PG_PASSWORD") << "\n";
        out << "[folders]\ndata=" << dir << "/data\n";
        // Readable and writable by the owner alone.
        conf.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    qputenv("TORVANSUITE_CONF", (dir + "/torvansuite.conf").toLocal8Bit());
    // The admin source uses the server's postgres database. It is written whenever a server is
    // given, even on a SQLite run, so a test can make a PostgreSQL database beside SQLite ones.
    if (available(db::Backend::PostgreSQL))
        appendDsn("xwtest_admin", pgDsnLines("postgres"));
}

TestDatabase::TestDatabase(bool withSchema) : TestDatabase(backend(), withSchema)
{
}

TestDatabase::TestDatabase(db::Backend backend, bool withSchema) : m_backend(backend)
{
    const int n = serial();
    m_dsn = QString("xwtest_%1").arg(n);
    if (onPostgres(m_backend)) {
        // Tag 4321_012abc with serial 3 gives xwt_4321_012abc_3.
        m_database = QString("xwt_%1_%2").arg(processTag()).arg(n);
        const QString tmpl = withSchema ? templateDatabase(m_backend) : QString();
        adminExec(createFrom(m_database, tmpl));
        appendDsn(m_dsn, pgDsnLines(m_database));
    } else {
        m_database = envDir().path() + QString("/db%1.db").arg(n);
        // The template is built at first need, inside this condition; a failed copy ends the
        // process.
        if (withSchema && !QFile::copy(templateDatabase(m_backend), m_database))
            qFatal("cannot copy the template database");
        appendDsn(m_dsn, sqliteDsnLines(m_database));
    }
}

TestDatabase::~TestDatabase()
{
    // Connections to it must go before the database can.
    for (const QString& name : QSqlDatabase::connectionNames()) {
        const QString source = db::dataSourceOf(name);
        // Aliases start with m_dsn followed by an underscore, so connections opened through them
        // close too.
        if (source == m_dsn || source.startsWith(m_dsn + "_"))
            db::closeConnection(name);
    }
    if (onPostgres(m_backend)) {
        try {
            // WITH (FORCE) ends any session still on the database. A failure is only warned about,
            // so the destructor does not throw.
            adminExec("DROP DATABASE IF EXISTS " + m_database + " WITH (FORCE)");
        } catch (const db::DbError& e) {
            qWarning("could not drop %s: %s", qPrintable(m_database), e.what());
        }
    } else {
        // The -wal and -shm files that WAL journal mode leaves beside the database go too.
        QFile::remove(m_database);
        QFile::remove(m_database + "-wal");
        QFile::remove(m_database + "-shm");
    }
    removeDsn(m_dsn);
}

QSqlDatabase TestDatabase::openOtherWorkstation(const QString& connectionName) const
{
    // A plain second connection; writeAtOnce bounds its lock waits with lock_timeout.
    if (onPostgres(m_backend))
        return open(connectionName);
    // The alias shortens the SQLite busy timeout from 10000 to 100, so a blocked write fails soon.
    return db::openInstallationConnection(addAlias(m_dsn + "_quick", {"Timeout=100"}), connectionName);
}

QString TestDatabase::writeAtOnce(const QString& sql) const
{
    const QString name = m_dsn + "_impatient";
    // A connection already open under this name is reused; its lock timeout was set when it was
    // first opened.
    const bool open = QSqlDatabase::contains(name);
    const QSqlDatabase other = open ? QSqlDatabase::database(name) : openOtherWorkstation(name);
    if (!open && onPostgres(m_backend))
        db::exec(other, "SET lock_timeout = '100ms'");
    try {
        db::exec(other, db::sqlText(other, sql));
    } catch (const db::DbError& e) {
        // The error's description is returned rather than thrown, so a test can compare it.
        return e.description();
    }
    return {};
}

QString TestDatabase::addAlias(const QString& name, const QStringList& overrides) const
{
    // Shared by all instances: a name already written is returned at once, and this call's
    // overrides are ignored.
    static QSet<QString> written;
    if (written.contains(name))
        return name;
    written.insert(name);
    QStringList lines = onPostgres(m_backend) ? pgDsnLines(m_database) : sqliteDsnLines(m_database);
    for (const QString& o : overrides) {
        // For "Timeout=100" the key is "Timeout=", which removes "Timeout=10000" whatever its
        // letter case before the new line is added.
        const QString key = o.section('=', 0, 0) + '=';
        lines.removeIf([&](const QString& l) { return l.startsWith(key, Qt::CaseInsensitive); });
        lines << o;
    }
    appendDsn(name, lines);
    return name;
}

void TestDatabase::addPostgresSource(const QString& name, const QString& host, const QString& port,
                                     const QString& database)
{
    appendDsn(name, pgDsnLines(database, host, port));
}

void TestDatabase::dropTemplate()
{
    QString& name = templateName(db::Backend::PostgreSQL);
    if (name.isEmpty())
        return;
    // The admin connection is closed too and the slot emptied, so a later template would be made
    // again.
    adminExec("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
    db::closeConnection("xwtest-admin");
    name.clear();
}

QSqlDatabase TestDatabase::open(const QString& connectionName) const
{
    return openAs(m_backend, m_dsn, connectionName);
}

QString TestDatabase::unreachableDsn()
{
    // Written at most once per process.
    static bool written = false;
    if (!written) {
        if (backend() == db::Backend::PostgreSQL) {
            QStringList lines = pgDsnLines("xw_no_such_database");
            appendDsn("xwtest_unreachable", lines);
        } else {
            appendDsn("xwtest_unreachable",
                      sqliteDsnLines(envDir().path() + "/no/such/folder/x.db") << "NoCreat=1");
        }
        written = true;
    }
    return "xwtest_unreachable";
}

void TestDatabase::foldEveryLetter(const QSqlDatabase& conn, const QString& table, const QString& column)
{
    if (db::backendOf(conn) != db::Backend::PostgreSQL)
        return;
    // Collations are tried in order. One that exists but does not fold leaves the column altered
    // and the next is tried; if none folds, the process ends.
    for (const QString& collation : {QStringLiteral("und-x-icu"), QStringLiteral("C.utf8")}) {
        if (db::scalar(conn, "SELECT count(*) FROM pg_collation WHERE collname = ?", {collation}).toInt() == 0)
            continue;
        db::exec(conn, "ALTER TABLE " + db::quoteName(conn, table) + " ALTER COLUMN " + db::quoteName(conn, column)
                           + " TYPE citext COLLATE \"" + collation + "\"");
        // Accepts the collation only when lowering É under it gives é.
        if (db::scalar(conn, QStringLiteral("SELECT lower('\u00c9' COLLATE \"%1\")").arg(collation)).toString() == QStringLiteral("\u00e9"))
            return;
    }
    qFatal("The server has no collation that folds every letter");
}

