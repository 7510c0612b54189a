// Opening the shared database: the connection string, a refused database log-in, and a
// connection lost while the program runs.
#include "TestMain.h"

#include "db/DbError.h"
#include "db/Sql.h"
#include "db/DlrDataTable.h"
#include "db/TempDataTable.h"
#include "db/UsersTable.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QProcess>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

namespace u = db::users;

class tst_Connection : public QObject
{
    Q_OBJECT

    std::optional<TestDatabase> m_tdb;
    QStringList m_roles;

    static bool onPostgres() { return TestDatabase::backend() == db::Backend::PostgreSQL; }

    // A database role of this test with the given password (PostgreSQL only).
    QString role(const QString& password)
    {
        const QString name = QString("xw_c%1_%2").arg(QCoreApplication::applicationPid()).arg(m_roles.size());
        QSqlDatabase admin = m_tdb->open("admin");
        // Role passwords cannot be bound parameters; the test's own text, quoted.
        db::exec(admin, "CREATE ROLE " + name + " LOGIN PASSWORD '" + QString(password).replace("'", "''") + "'");
        db::exec(admin, "GRANT ALL ON ALL TABLES IN SCHEMA public TO " + name);
        m_roles << name;
        return name;
    }

    // The error text of opening the data source with the installation settings of confText.
    QString openingWith(const QString& confText, const QString& dsn, QString* confPath)
    {
        QTemporaryDir dir;
        *confPath = dir.filePath("torvansuite.conf");
        QFile f(*confPath);
        f.open(QIODevice::WriteOnly);
        f.write(confText.toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        const QByteArray saved = qgetenv("TORVANSUITE_CONF");
        qputenv("TORVANSUITE_CONF", QFile::encodeName(*confPath));
        QString text;
        try {
            db::openInstallationConnection(dsn, "probe");
        } catch (const db::DbError& e) {
            text = e.description();
        }
        db::closeConnection("probe");
        qputenv("TORVANSUITE_CONF", saved);
        return text;
    }

    QString installationUser() const { return qEnvironmentVariable("XW_PG_USER"); }
    QString installationPassword() const { return qEnvironmentVariable("XW_PG_PASSWORD"); }

private slots:
    void init() { m_tdb.emplace(); }
    void cleanup()
    {
        db::closeConnection();
        db::closeConnection("probe");
        if (!m_roles.isEmpty()) {
            {
                QSqlDatabase admin = m_tdb->open("admin");
                for (const QString& r : std::as_const(m_roles)) {
                    db::exec(admin, "REVOKE ALL ON ALL TABLES IN SCHEMA public FROM " + r);
                    db::exec(admin, "DROP ROLE " + r);
                }
            }
            m_roles.clear();
        }
        db::closeConnection("admin");
        m_tdb.reset();
    }

    // Every value goes into the connection string whole: a password or data source name that
    // holds the characters of the string's own syntax, or the words Qt's driver looks for,
    // reaches the right database with the right password, and a name cannot add keys.
    void connectionStringIsBuiltWhole_data()
    {
        QTest::addColumn<QString>("alias");         // another name for the test database; empty: its own
        QTest::addColumn<QString>("dsn");           // given instead, when not empty
        QTest::addColumn<QString>("rolePassword");  // PostgreSQL: a role with this password
        QTest::addColumn<QString>("typedPassword"); // the password the connection is given
        QTest::addColumn<bool>("opens");
        QTest::newRow("name looking like a file data source") << "audit.dsnx" << "" << "" << "" << true;
        QTest::newRow("password holding SERVER=") << "" << "" << "aSERVER=b" << "aSERVER=b" << true;
        QTest::newRow("password holding DRIVER= and .dsn") << "" << "" << "x.dsn;DRIVER=y" << "x.dsn;DRIVER=y" << true;
        QTest::newRow("password holding ; = { }") << "" << "" << "a;b=c{d}}e" << "a;b=c{d}}e" << true;
        QTest::newRow("password in braces") << "" << "" << "{pw}" << "{pw}" << true;
        QTest::newRow("password with blanks and quotes") << "" << "" << " it's \"so\" " << " it's \"so\" " << true;
        QTest::newRow("password cut at ; is wrong") << "" << "" << "a" << "a;b" << false;
        QTest::newRow("name adding a key") << "" << "Torvan;Port=5" << "" << "" << false;
        QTest::newRow("name adding a key after a known name") << "" << "@;DSN=" << "" << "" << false;
        QTest::newRow("name in braces") << "" << "{xwtest_1}" << "" << "" << false;
        // Known to the driver manager, but xwplus gets the name on a command line split at blanks.
        QTest::newRow("name with a blank") << "xw alias" << "" << "" << "" << false;
        QTest::newRow("name with a tab") << "xw\talias" << "" << "" << "" << false;
    }
    void connectionStringIsBuiltWhole()
    {
        QFETCH(QString, alias);
        QFETCH(QString, dsn);
        QFETCH(QString, rolePassword);
        QFETCH(QString, typedPassword);
        QFETCH(bool, opens);
        if (!rolePassword.isEmpty() && !onPostgres())
            QSKIP("SQLite has no database users");
        if (dsn.isEmpty())
            dsn = alias.isEmpty() ? m_tdb->dsn() : m_tdb->addAlias(alias);
        const QString user = rolePassword.isEmpty() ? installationUser() : role(rolePassword);
        const QString password = rolePassword.isEmpty() ? installationPassword() : typedPassword;
        try {
            QSqlDatabase conn = db::openConnection(dsn, user, password);
            QVERIFY2(opens, "opened");
            // The test database itself: it has the schema.
            QCOMPARE(db::scalar(conn, db::sqlText(conn, "SELECT count(*) FROM {Users}")).toInt(), 0);
            if (onPostgres())
                QCOMPARE(db::scalar(conn, "SELECT current_user").toString(), user);
        } catch (const db::DbError& e) {
            QVERIFY2(!opens, qPrintable(e.description()));
            if (!dsn.startsWith(m_tdb->dsn()) && rolePassword.isEmpty())
                QCOMPARE(e.description(), "The data source name \"" + dsn + "\" cannot be used.\n"
                                          "A data source name may not hold a blank or any of []{}(),;?*=!@\\");
        }
    }

    // A database refusing the installation's user or password points at the settings file that
    // holds them; other failures say nothing of it.
    void refusedDatabaseLoginNamesTheSettingsFile_data()
    {
        QTest::addColumn<QString>("conf");
        QTest::addColumn<QString>("dsn"); // empty: the test database
        QTest::addColumn<bool>("namesFile");
        QTest::addColumn<bool>("postgresOnly");
        QTest::newRow("wrong password") << "[database]\nuser=%1\npassword=wrong\n" << "" << true << true;
        QTest::newRow("unknown user") << "[database]\nuser=xw_nobody\npassword=%2\n" << "" << true << true;
        QTest::newRow("no password") << "[database]\nuser=%1\n" << "" << true << true;
        QTest::newRow("unknown data source") << "[database]\nuser=%1\npassword=%2\n" << "xw_no_such_source" << false
                                             << false;
        QTest::newRow("unreachable database") << "[database]\nuser=%1\npassword=%2\n"
                                              << TestDatabase::unreachableDsn() << false << false;
    }
    void refusedDatabaseLoginNamesTheSettingsFile()
    {
        QFETCH(QString, conf);
        QFETCH(QString, dsn);
        QFETCH(bool, namesFile);
        QFETCH(bool, postgresOnly);
        if (postgresOnly && !onPostgres())
            QSKIP("SQLite has no database users");
        QString path;
        const QString text = openingWith(QString(conf).replace("%1", installationUser()).replace("%2", installationPassword()),
                                         dsn.isEmpty() ? m_tdb->dsn() : dsn, &path);
        QVERIFY(!text.isEmpty());
        QCOMPARE(text.contains(path), namesFile);
        QCOMPARE(text.contains("installation settings"), namesFile);
        QVERIFY(!text.contains(installationPassword()) || installationPassword().isEmpty());
    }

    // The PostgreSQL driver's rollback level the programs rely on holds whatever the data source
    // says: a failed statement rolls its transaction back rather than only itself (no savepoint
    // around every statement).
    // The columns of valuesOf give what the columns themselves give, value and type, nulls
    // included, under the same names; a name outside the schema is refused as in sqlText.
    void valuesOfReadsWhatTheColumnsHold()
    {
        namespace d = db::dlrdata;
        namespace t = db::tempdata;
        QSqlDatabase conn = m_tdb->open();
        db::insertRows(conn, u::table, {u::login, u::name, u::admin, u::xwplus}, {{"one", "One", 1, QVariant()}, {"two", QVariant(), 0, 1}});
        db::insertRows(conn, d::table, {d::DEALERSHIP_NAME, d::ServRate(1), d::MARK_UP_FACTOR}, {{"Dealer", 85.5, QVariant()}});
        db::insertRows(conn, t::table, {t::Version, t::Date},
                       {{"U.S.", QDateTime(QDate(2026, 11, 26), QTime(7, 30))}, {QVariant(), QVariant()}});
        const QList<std::pair<QString, QStringList>> reads{
            {u::table, {u::ID, u::login, u::name, u::admin, u::xwplus}},
            {d::table, {d::DEALERSHIP_NAME, d::ServRate(1), d::TrvlRate(1), d::MARK_UP_FACTOR}},
            {t::table, {t::Version, t::Date}},
        };
        for (const auto& [table, columns] : reads) {
            QStringList quoted;
            for (const QString& c : columns)
                quoted << "{" + c + "}";
            const QString from = db::sqlText(conn, " FROM {" + table + "} ORDER BY 1");
            const db::RecordSet plain = db::select(conn, db::sqlText(conn, "SELECT " + quoted.join(", ")) + from);
            const db::RecordSet values = db::select(conn, "SELECT " + db::valuesOf(conn, columns) + from);
            QVERIFY(plain.rowCount() > 0);
            QCOMPARE(values.rowCount(), plain.rowCount());
            for (int r = 0; r < plain.rowCount(); ++r) {
                for (const QString& c : columns) {
                    const QVariant want = plain.value(r, c);
                    const QVariant got = values.value(r, c);
                    QVERIFY2(got == want && got.metaType() == want.metaType() && got.isNull() == want.isNull(),
                             qPrintable(QString("%1.%2 row %3: %4 (%5) for %6 (%7)").arg(table, c).arg(r)
                                            .arg(got.toString(), got.typeName(), want.toString(), want.typeName())));
                }
            }
        }
        QVERIFY_THROWS_EXCEPTION(db::DbError, db::valuesOf(conn, {u::ID, "NoSuchColumn"}));
    }

    void rollbackLevelHoldsAgainstTheDataSource()
    {
        if (!onPostgres())
            QSKIP("a key of the PostgreSQL driver");
        const QString dsn = m_tdb->addAlias(m_tdb->dsn() + "_keys", {"Protocol=7.4-2"});
        QSqlDatabase conn = db::openConnection(dsn, installationUser(), installationPassword());
        const QString insert = db::sqlText(conn, "INSERT INTO {Users} ({login}, {name}) VALUES (?, ?)");
        {
            db::Transaction tx(conn);
            db::exec(conn, insert, {"one", "One"});
            QVERIFY_THROWS_EXCEPTION(db::DbError, db::exec(conn, insert, {"one", "Again"}));
            QCOMPARE(db::scalar(conn, db::sqlText(conn, "SELECT count(*) FROM {Users}")).toInt(), 0);
        }
        db::insertRows(conn, u::table, {u::login, u::name}, {{"two", "Two"}});
        QCOMPARE(db::scalar(conn, db::sqlText(conn, "SELECT {name} FROM {Users} WHERE {login} = ?"), {"two"}).toString(),
                 "Two");
    }

    // The PostgreSQL driver makes every statement with values a named plan on the server and,
    // when its query goes, drops the plan with a DEALLOCATE of its own, inside a transaction
    // wrapped in a savepoint: two round trips more for every statement. A text run again runs
    // on its plan, which stays.
    void statementsRunAgainOnTheirPlan()
    {
        if (!onPostgres())
            QSKIP("plans of the PostgreSQL driver");
        QSqlDatabase conn = m_tdb->open();
        const QString insert = db::sqlText(conn, "INSERT INTO {Users} ({login}, {name}) VALUES (?, ?)");
        const QString find = db::sqlText(conn, "SELECT {name} FROM {Users} WHERE {login} = ?");
        const QString rename = db::sqlText(conn, "UPDATE {Users} SET {name} = ? WHERE {login} = ?");
        const int runs = 12;
        {
            db::Transaction tx(conn);
            for (int i = 0; i < runs; ++i) {
                const QString login = QString("user%1").arg(i);
                db::exec(conn, insert, {login, "New"});
                QCOMPARE(db::execAffected(conn, rename, {QString("Name %1").arg(i), login}), 1);
                QCOMPARE(db::select(conn, find, {login}).value("name").toString(), QString("Name %1").arg(i));
                db::insertRows(conn, u::table, {u::login, u::name}, {{login + "b", "Other"}, {login + "c", "Other"}});
            }
            tx.commit();
        }
        QCOMPARE(db::scalar(conn, db::sqlText(conn, "SELECT count(*) FROM {Users}")).toInt(), 3 * runs);
        // What the server holds for the connection: one plan a text, run once a use.
        const db::RecordSet plans = db::select(conn, "SELECT statement, generic_plans + custom_plans AS runs "
                                                     "FROM pg_prepared_statements WHERE statement ILIKE '%\"users\"%' "
                                                     "ORDER BY statement");
        QStringList seen;
        for (int r = 0; r < plans.rowCount(); ++r)
            seen << plans.value(r, "statement").toString() + " | " + plans.value(r, "runs").toString();
        const QString n = QString::number(runs);
        const QStringList expected{R"(INSERT INTO "users" ("login", "name") VALUES ($1, $2) | )" + n,
                                   R"(INSERT INTO "users" ("login", "name") VALUES ($1, $2), ($3, $4) | )" + n,
                                   R"(SELECT "name" FROM "users" WHERE "login" = $1 | )" + n,
                                   R"(UPDATE "users" SET "name" = $1 WHERE "login" = $2 | )" + n};
        QCOMPARE(seen, expected);
    }

    // A kept plan never stands in for another query: a query still being read keeps its rows
    // while its text runs again, a failed statement leaves its text usable after the rollback,
    // and a table whose columns changed is read with its new columns.
    void keptPlansKeepEveryQueryApart()
    {
        QSqlDatabase conn = m_tdb->open();
        const QString insert = db::sqlText(conn, "INSERT INTO {Users} ({login}, {name}) VALUES (?, ?)");
        const QString find = db::sqlText(conn, "SELECT {name} FROM {Users} WHERE {login} >= ? ORDER BY {login}");
        for (const char* login : {"a", "b", "c"})
            db::exec(conn, insert, {login, QString(login).toUpper()});
        QSqlQuery outer = db::exec(conn, find, {"a"});
        QStringList read;
        while (outer.next()) {
            read << outer.value(0).toString();
            QCOMPARE(db::scalar(conn, find, {"c"}).toString(), "C");
            QCOMPARE(db::select(conn, find, {"b"}).rowCount(), 2);
        }
        QCOMPARE(read, QStringList({"A", "B", "C"}));

        {
            db::Transaction tx(conn);
            db::exec(conn, insert, {"d", "D"});
            QVERIFY_THROWS_EXCEPTION(db::DbError, db::exec(conn, insert, {"d", "Again"}));
        }
        db::exec(conn, insert, {"e", "E"});
        QCOMPARE(db::select(conn, find, {"d"}).rowCount(), 1);

        db::exec(conn, "CREATE TABLE reshaped (k integer, a integer)");
        const QString all = "SELECT * FROM reshaped WHERE k = ?";
        db::exec(conn, "INSERT INTO reshaped VALUES (?, ?)", {1, 2});
        QCOMPARE(db::select(conn, all, {1}).fieldCount(), 2);
        db::exec(conn, "ALTER TABLE reshaped ADD COLUMN b integer");
        QCOMPARE(db::select(conn, all, {1}).fieldNames(), QStringList({"k", "a", "b"}));
    }

    // A connection serves the thread that opened it: every helper called from another thread
    // fails, whatever the statement, and the connection goes on for its own thread. Connections
    // of other threads' own run side by side with it.
    void helpersRefuseAnotherThread_data()
    {
        QTest::addColumn<int>("helper");
        const char* const names[] = {"exec", "execKept", "execAffected", "scalar", "select", "firstValue",
                                     "insertRows", "transaction", "backendOf"};
        for (int i = 0; i < int(std::size(names)); ++i)
            QTest::newRow(names[i]) << i;
    }
    void helpersRefuseAnotherThread()
    {
        QFETCH(int, helper);
        QSqlDatabase conn = m_tdb->open();
        const QString find = db::sqlText(conn, "SELECT count(*) FROM {Users} WHERE {login} = ?");
        const QString insert = db::sqlText(conn, "INSERT INTO {Users} ({login}, {name}) VALUES (?, ?)");
        const std::function<void()> calls[] = {
            [&] { db::exec(conn, find, {"a"}); },
            [&] { db::execKept(conn, find, {"a"}); },
            [&] { db::execAffected(conn, insert, {"a", "A"}); },
            [&] { db::scalar(conn, find, {"a"}); },
            [&] { db::select(conn, find, {"a"}); },
            [&] { db::firstValue(conn, find, {"a"}); },
            [&] { db::insertRows(conn, u::table, {u::login, u::name}, {{"b", "B"}}); },
            [&] { db::Transaction tx(conn); },
            [&] { db::backendOf(conn); },
        };
        QString error;
        std::thread([&] {
            try {
                calls[helper]();
            } catch (const db::DbError& e) {
                error = e.description();
            }
        }).join();
        QCOMPARE(error, "The connection \"program\" was used on a thread other than its own.");
        QCOMPARE(db::scalar(conn, db::sqlText(conn, "SELECT count(*) FROM {Users}")).toInt(), 0);
        calls[helper]();
    }

    void ownConnectionsSideBySide()
    {
        QSqlDatabase conn = m_tdb->open();
        const QString insert = db::sqlText(conn, "INSERT INTO {Users} ({login}, {name}) VALUES (?, ?)");
        constexpr int kThreads = 4, kRows = 100;
        QStringList errors;
        QMutex lock;
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                const QString name = QString("side%1").arg(t);
                try {
                    QSqlDatabase own = m_tdb->open(name);
                    for (int r = 0; r < kRows; ++r) {
                        db::Transaction tx(own);
                        db::exec(own, insert, {QString("t%1r%2").arg(t).arg(r), "X"});
                        tx.commit();
                    }
                } catch (const db::DbError& e) {
                    const QMutexLocker hold(&lock);
                    errors << e.description();
                }
                db::closeConnection(name);
            });
        for (int r = 0; r < kRows; ++r)
            db::exec(conn, insert, {QString("main%1").arg(r), "X"});
        for (std::thread& t : threads)
            t.join();
        QCOMPARE(errors, QStringList{});
        QCOMPARE(db::scalar(conn, db::sqlText(conn, "SELECT count(*) FROM {Users}")).toInt(), (kThreads + 1) * kRows);
    }

    // A row another workstation holds: the statement gives up after the bounded wait with the
    // busy message, nothing of its action is saved, and the connection goes on. PostgreSQL waits
    // its lock_timeout, 10 s; SQLite's driver waits the data source's Timeout= (10 s here) once
    // when it prepares the statement and once when it runs it.
    void aHeldRowEndsInTheBusyMessage()
    {
        QSqlDatabase conn = m_tdb->open();
        QSqlDatabase other = m_tdb->open("other");
        db::insertRows(conn, u::table, {u::login, u::name}, {{"one", "One"}, {"two", "Two"}});
        if (onPostgres())
            QCOMPARE(db::scalar(conn, "SHOW lock_timeout").toString(), QString("10s"));
        const QString rename = db::sqlText(conn, "UPDATE {Users} SET {name} = ? WHERE {login} = ?");
        {
            db::Transaction held(other);
            db::exec(other, rename, {"Other", "one"});
            QElapsedTimer clock;
            clock.start();
            bool busy = false;
            try {
                db::Transaction tx(conn);
                db::exec(conn, rename, {"Mine", "two"});
                db::exec(conn, rename, {"Mine", "one"});
                tx.commit();
            } catch (const db::DbError& e) {
                busy = e.isRecordsBusy();
                QCOMPARE(e.description(), "Another workstation is busy with these records, and nothing was saved. Try again in a moment.");
            }
            QVERIFY(busy);
            QVERIFY2(clock.elapsed() >= 8000 && clock.elapsed() < (onPostgres() ? 15000 : 25000), qPrintable(QString::number(clock.elapsed())));
        }
        QCOMPARE(db::scalar(conn, db::sqlText(conn, "SELECT {name} FROM {Users} WHERE {login} = 'two'")).toString(), "Two");
        db::exec(conn, rename, {"Mine", "one"});
        QCOMPARE(db::scalar(conn, db::sqlText(conn, "SELECT {name} FROM {Users} WHERE {login} = 'one'")).toString(), "Mine");
        db::closeConnection("other");
    }

    // The SQLite file made unreachable under a running program: the action fails, saying so,
    // nothing of it is written, no empty database appears in its place, and once the file is
    // back the next action works on a connection opened again.
    void lostSqliteFileIsReopenedAtTheNextAction()
    {
        if (onPostgres())
            QSKIP("the PostgreSQL run stops a server instead");
        QSqlDatabase conn = m_tdb->open();
        const QString file = m_tdb->database();
        const QString away = file + ".away";
        bool lost = false;
        {
            db::Transaction tx(conn);
            db::insertRows(conn, u::table, {u::login, u::name}, {{"one", "One"}});
            QVERIFY(QFile::rename(file, away));
            try {
                db::insertRows(conn, u::table, {u::login, u::name}, {{"two", "Two"}});
                tx.commit();
            } catch (const db::DbError& e) {
                lost = e.isConnectionLost();
                QVERIFY(e.description().contains("connection to the database was lost"));
                QVERIFY(e.description().contains("nothing was saved"));
            }
        }
        QVERIFY(lost);
        // Still unreachable: the next action fails the same way and creates nothing.
        QSqlDatabase again = db::programConnection();
        QVERIFY(!again.isOpen());
        QVERIFY(!QFile::exists(file));
        try {
            db::scalar(again, "SELECT 1");
            QFAIL("a statement ran on a lost connection");
        } catch (const db::DbError& e) {
            QVERIFY(e.isConnectionLost());
        }
        QVERIFY(QFile::rename(away, file));
        QSqlDatabase back = db::programConnection();
        QVERIFY(back.isOpen());
        QCOMPARE(db::scalar(back, db::sqlText(back, "SELECT count(*) FROM {Users}")).toInt(), 0);
        db::insertRows(back, u::table, {u::login, u::name}, {{"three", "Three"}});
        QCOMPARE(db::scalar(back, db::sqlText(back, "SELECT count(*) FROM {Users}")).toInt(), 1);
    }

    // The PostgreSQL server stopped under a running program and started again.
    void lostServerIsReopenedAtTheNextAction()
    {
        if (!onPostgres())
            QSKIP("the SQLite run makes its file unreachable instead");
        // A server of this test's own: the shared one serves the tests running beside it.
        const QString script = QString(XW_SOURCE_DIR) + "/scripts/pg-server";
        QTemporaryDir dir(QDir::tempPath() + "/xwlost-XXXXXX");
        const auto server = [&](const QString& command) {
            QProcess p;
            p.start(script, {command, dir.path()});
            p.waitForFinished(120000);
            if (p.exitCode() != 0)
                qWarning("pg-server %s: %s", qPrintable(command), p.readAllStandardError().constData());
            return QString::fromUtf8(p.readAllStandardOutput());
        };
        struct Stop
        {
            std::function<void()> f;
            ~Stop() { f(); }
        } stop{[&] { server("stop"); }};
        const QString exports = server("start");
        QString password;
        for (const QString& word : exports.split(' ')) {
            if (word.startsWith("XW_PG_PASSWORD="))
                password = word.mid(15).trimmed();
        }
        QVERIFY2(!password.isEmpty(), qPrintable(exports));
        QFile portFile(dir.filePath("port"));
        QVERIFY(portFile.open(QIODevice::ReadOnly));
        const QString port = QString::fromUtf8(portFile.readAll()).trimmed();
        TestDatabase::addPostgresSource("xwtest_lost_admin", dir.path(), port, "postgres");
        {
            QSqlDatabase admin = db::openConnection("xwtest_lost_admin", "xwtest", password, "admin");
            db::exec(admin, "CREATE DATABASE lost");
        }
        db::closeConnection("admin");
        TestDatabase::addPostgresSource("xwtest_lost", dir.path(), port, "lost");
        QSqlDatabase conn = db::openConnection("xwtest_lost", "xwtest", password);
        db::exec(conn, "CREATE TABLE kept (n integer)");

        bool lost = false;
        {
            db::Transaction tx(conn);
            db::exec(conn, "INSERT INTO kept VALUES (?)", {1});
            server("pause");
            try {
                db::exec(conn, "INSERT INTO kept VALUES (?)", {2});
                tx.commit();
            } catch (const db::DbError& e) {
                lost = e.isConnectionLost();
                QVERIFY(e.description().contains("connection to the database was lost"));
            }
        }
        QVERIFY(lost);
        // The server is still down: the next action fails the same way.
        QSqlDatabase down = db::programConnection();
        QVERIFY(!down.isOpen());
        QVERIFY_THROWS_EXCEPTION(db::DbError, db::exec(down, "SELECT 1"));

        server("resume");
        QSqlDatabase back = db::programConnection();
        QVERIFY(back.isOpen());
        QCOMPARE(db::scalar(back, "SELECT count(*) FROM kept").toInt(), 0);
        // The same text again, on the connection opened anew: the statement is prepared again.
        db::exec(back, "INSERT INTO kept VALUES (?)", {3});
        QCOMPARE(db::scalar(back, "SELECT count(*) FROM kept").toInt(), 1);
        db::closeConnection();
    }
};

XW_TEST_MAIN(tst_Connection, true)
#include "tst_Connection.moc"
