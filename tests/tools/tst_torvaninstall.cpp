/*
 * Runs the installation tool and the demo updates program as child processes against a test
 * database, then checks their exit status, their standard output and error, and what they stored.
 * The tool helper starts a program from the build's binary folder, feeds it standard input and
 * collects both streams. Stored results are read back through a separate "check" connection that
 * is opened inside a scope and closed by name once its handle is gone. Cases that need particular
 * settings point TORVANSUITE_CONF at a temporary settings file only for the one run.
 */
#include "TestMain.h"

#include "PasswordHash.h"
#include "db/Sql.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

// Runs the real installation tool against a real database.
class tst_torvaninstall : public QObject
{
    Q_OBJECT

    struct Run
    {
        // The child's exit code: 0 on success, 1 for a refused action or connection, 2 for a bare
        // call without arguments, as the cases below expect.
        int status;
        QString out;
        QString err;
    };

    // The program defaults to torvaninstall; demoStepsSayNothingOnStandardError passes
    // xwdemoupdates the same way.
    Run tool(const QStringList& args, const QString& input = {}, const QString& program = "torvaninstall")
    {
        QProcess p;
        p.start(QString(XW_BIN_DIR) + "/" + program, args);
        p.waitForStarted();
        p.write(input.toUtf8());
        // Closing standard input lets a tool that reads a password line see the end of its input
        // instead of waiting until the 60-second limit.
        p.closeWriteChannel();
        p.waitForFinished(60000);
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }

private slots:
    void createsSchemaAndAdminOnce()
    {
        TestDatabase bare(false);
        // The first schema run on this database must report that it made the Users table.
        Run r = tool({"schema", bare.dsn()});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QVERIFY(r.out.contains("table Users"));
        // Running schema again must succeed and change nothing.
        r = tool({"schema", bare.dsn()});
        QCOMPARE(r.status, 0);
        QVERIFY(r.out.contains("nothing changed"));

        r = tool({"admin", bare.dsn()}, "Sekret 1\n");
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QVERIFY(r.out.contains("admin created"));
        // A second admin run with another password leaves the first admin as it was; the hash
        // check below still accepts the first password.
        r = tool({"admin", bare.dsn()}, "other\n");
        QVERIFY(r.out.contains("unchanged"));

        {
            QSqlDatabase conn = bare.open("check");
            db::RecordSet rs = db::select(conn, db::sqlText(conn, "SELECT * FROM {Users} WHERE {login} = 'admin'"));
            QCOMPARE(rs.rowCount(), 1);
            // The admin gets every right, each stored as 1.
            for (const char* right : {"admin", "xwplus", "kelda", "zarn", "kirb"})
                QCOMPARE(rs.value(right).toInt(), 1);
            const QString stored = rs.text("password");
            QVERIFY(!stored.contains("Sekret", Qt::CaseInsensitive));
            // The stored value is not the typed text, yet it verifies against a lower-cased copy,
            // so the hash accepts the password whatever its case.
            QVERIFY(PasswordHash::verify(stored, "sekret 1"));
            // The agreements' paragraphs, written once.
            const db::RecordSet paragraphs =
                db::select(conn, db::sqlText(conn, "SELECT DISTINCT {paragraph} FROM {PMagreement} ORDER BY {paragraph}"));
            QList<int> numbers;
            for (int r = 0; r < paragraphs.rowCount(); ++r)
                numbers << paragraphs.value(r, "paragraph").toInt();
            QCOMPARE(numbers, QList<int>({3, 6, 7, 9, 12, 13, 15, 16, 17, 18, 103, 106, 113}));
        }
        // Closed only after the scope has ended, so that no QSqlDatabase handle still uses the
        // connection when it is removed.
        db::closeConnection("check");

        r = tool({"set-password", bare.dsn(), "admin"}, "changed\n");
        QVERIFY2(r.status == 0, qPrintable(r.err));
        {
            QSqlDatabase conn = bare.open("check");
            // Verified in upper case against the "changed" that was typed, by the same case rule.
            QVERIFY(PasswordHash::verify(
                db::scalar(conn, db::sqlText(conn, "SELECT {password} FROM {Users} WHERE {login} = 'admin'")).toString(),
                "CHANGED"));
        }
        db::closeConnection("check");
        // An unknown login fails with 1.
        r = tool({"set-password", bare.dsn(), "nobody"}, "x\n");
        QCOMPARE(r.status, 1);
        // The typed password must not be echoed into the error text.
        QVERIFY(!r.err.contains("x\n"));
    }

    void refusedConnectionsEndWithOneLine_data()
    {
        QTest::addColumn<QString>("dsn");
        QTest::newRow("unknown data source") << "no_such_dsn_here";
        // Two ways to fail: a name that is no data source, and one whose database cannot be
        // reached.
        QTest::newRow("unreachable database") << TestDatabase::unreachableDsn();
    }
    void refusedConnectionsEndWithOneLine()
    {
        QFETCH(QString, dsn);
        const Run r = tool({"schema", dsn});
        QCOMPARE(r.status, 1);
        QVERIFY(r.err.startsWith("torvaninstall: "));
        // Trimmed, the error holds no newline, so it is exactly one line.
        QCOMPARE(r.err.trimmed().count('\n'), 0);
    }

    // A database refusing the settings' password: the tool names the settings file to correct,
    // as the programs do, not the driver's bare error.
    void refusedDatabasePasswordNamesTheSettingsFile()
    {
        if (TestDatabase::backend() != db::Backend::PostgreSQL)
            QSKIP("SQLite has no database users");
        TestDatabase tdb;
        QTemporaryDir dir;
        const QString conf = dir.filePath("torvansuite.conf");
        {
            QFile f(conf);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The right user with a wrong password, so that only the password is refused.
            f.write("[database]\nuser=" + qgetenv("XW_PG_USER") + "\npassword=wrong\n");
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        }
        const QByteArray saved = qgetenv("TORVANSUITE_CONF");
        qputenv("TORVANSUITE_CONF", QFile::encodeName(conf));
        const Run r = tool({"schema", tdb.dsn()});
        // The saved value is put back straight after the run, so the later cases read their usual
        // settings.
        qputenv("TORVANSUITE_CONF", saved);
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.startsWith("torvaninstall: The database refused the database user or password that the "
                                  "installation settings file " + conf + " holds"),
                 qPrintable(r.err));
        QCOMPARE(r.err.trimmed().count('\n'), 0);
    }

    void emptyAdminPasswordIsRefused()
    {
        TestDatabase tdb;
        // A password of blanks only counts as empty and is refused.
        const Run r = tool({"admin", tdb.dsn()}, "   \n");
        QCOMPARE(r.status, 1);
    }

    void accessCodeIsKeptAsAHashAndReplaced()
    {
        TestDatabase tdb;
        // A blank access code is refused before any code exists.
        QCOMPARE(tool({"set-access-code", tdb.dsn()}, "  \n").status, 1);
        Run r = tool({"set-access-code", tdb.dsn()}, "Open Sesame\n");
        QVERIFY2(r.status == 0, qPrintable(r.err));
        // A second code replaces the first: the Control table keeps a single row, and its hash
        // matches only the second code.
        r = tool({"set-access-code", tdb.dsn()}, "Second Code\n");
        QVERIFY2(r.status == 0, qPrintable(r.err));
        {
            QSqlDatabase conn = tdb.open("check");
            const db::RecordSet rs = db::select(conn, db::sqlText(conn, "SELECT {Code} FROM {Control}"));
            QCOMPARE(rs.rowCount(), 1);
            QVERIFY(!rs.text("Code").contains("Second", Qt::CaseInsensitive));
            QVERIFY(PasswordHash::verify(rs.text("Code"), "second code"));
        }
        db::closeConnection("check");
    }

    // Arguments and passwords the tool refuses, changing nothing; and its help.
    void argumentsAreChecked_data()
    {
        QTest::addColumn<QStringList>("args"); // "DSN" stands for the test database
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("says");
        QTest::newRow("help") << QStringList{"--help"} << "" << 0 << "usage: torvaninstall";
        QTest::newRow("nothing") << QStringList{} << "" << 2 << "usage: torvaninstall";
        QTest::newRow("add-user, empty password") << QStringList{"add-user", "DSN", "bob", "xwplus"} << "\n" << 1
                                                  << "the password must not be empty";
        QTest::newRow("add-user, blank password") << QStringList{"add-user", "DSN", "bob", "xwplus"} << "   \n" << 1
                                                  << "the password must not be empty";
        QTest::newRow("add-user, unknown right") << QStringList{"add-user", "DSN", "bob", "xwplus", "boss"} << "pw\n"
                                                 << 1 << "unknown right \"boss\"; the rights are zarn kirb kelda xwplus admin";
        QTest::newRow("set-password, empty") << QStringList{"set-password", "DSN", "admin"} << "\n" << 1
                                             << "the password must not be empty";
        // The semicolon would add a connection key to the data source name; the expected text is
        // only the start of the message, which contains() accepts.
        QTest::newRow("data source adding a key") << QStringList{"schema", "DSN;Port=5"} << "" << 1
                                                  << "\"DSN;Port=5\" cannot be used. A data source name may not hold a blank";
        QTest::newRow("data source with a blank") << QStringList{"schema", "DSN x"} << "" << 1
                                                  << "\"DSN x\" cannot be used. A data source name may not hold a blank or any of []{}(),;?*=!@\\";
    }
    void argumentsAreChecked()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, input);
        QFETCH(int, status);
        QFETCH(QString, says);
        TestDatabase tdb;
        {
            QSqlDatabase conn = tdb.open("check");
            // An admin with password "old" is seeded, so every case, help included, can prove
            // afterwards that the Users table was left untouched.
            db::insertRows(conn, "Users", {"login", "password"}, {{"admin", PasswordHash::hash("old")}});
        }
        db::closeConnection("check");
        // replaceInStrings swaps "DSN" inside each argument, so "DSN;Port=5" becomes the real name
        // followed by ";Port=5".
        args.replaceInStrings("DSN", tdb.dsn());
        says.replace("DSN", tdb.dsn());
        const Run r = tool(args, input);
        QCOMPARE(r.status, status);
        // Help is written on standard output and refusals on standard error, so the stream checked
        // depends on the expected status.
        QVERIFY2((status == 0 ? r.out : r.err).contains(says), qPrintable(r.out + r.err));
        QSqlDatabase conn = tdb.open("check");
        const db::RecordSet users = db::select(conn, db::sqlText(conn, "SELECT {password} FROM {Users}"));
        QCOMPARE(users.rowCount(), 1);
        QVERIFY(PasswordHash::verify(users.text("password"), "old"));
        // The handle is released before its connection is closed, for the same reason as in the
        // first case.
        conn = QSqlDatabase();
        db::closeConnection("check");
    }

    // A database file the tool creates is its owner's, and its group's only when the data
    // folder belongs to the installation's group (set-group-ID); never every user's.
    void createdFilesAreNotEveryUsers_data()
    {
        QTest::addColumn<bool>("sharedFolder");
        QTest::addColumn<bool>("databaseInIt");
        QTest::addColumn<int>("mode");
        QTest::newRow("own data folder") << false << false << 0600;
        // SQLite makes its files 0644 less the mask.
        QTest::newRow("installation's group folder") << true << false << 0640;
        // In the group's folder the database is the group's to write, whoever ran the tool.
        QTest::newRow("database in the group's folder") << true << true << 0660;
    }
    void createdFilesAreNotEveryUsers()
    {
        QFETCH(bool, sharedFolder);
        QFETCH(bool, databaseInIt);
        QFETCH(int, mode);
        if (TestDatabase::backend() != db::Backend::SQLite)
            QSKIP("the server keeps PostgreSQL's files");
        QTemporaryDir dir;
        const QString data = dir.filePath("data");
        QVERIFY(QDir().mkpath(data));
        // 02770 gives owner and group full access plus set-group-ID, so files made inside take the
        // folder's group; 0700 leaves the folder to its owner only.
        QCOMPARE(::chmod(QFile::encodeName(data).constData(), sharedFolder ? 02770 : 0700), 0);
        // A group other than the tool's own, where the test may give one.
        const gid_t group = ::geteuid() == 0 ? 65534 : ::getegid();
        QCOMPARE(::chown(QFile::encodeName(data).constData(), uid_t(-1), group), 0);
        const QString conf = dir.filePath("torvansuite.conf");
        {
            QFile f(conf);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[folders]\ndata=" + QFile::encodeName(data) + "\n");
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        }
        TestDatabase bare(false);
        // Only the third case puts the database inside the data folder, through an alias data
        // source with its own Database= key; the others keep the test database's file.
        const QString file = databaseInIt ? data + "/torvan.db" : bare.database();
        const QString dsn = databaseInIt ? bare.addAlias(bare.dsn() + "_in_data", {"Database=" + file}) : bare.dsn();
        const QByteArray saved = qgetenv("TORVANSUITE_CONF");
        qputenv("TORVANSUITE_CONF", QFile::encodeName(conf));
        const Run r = tool({"schema", dsn});
        qputenv("TORVANSUITE_CONF", saved);
        QVERIFY2(r.status == 0, qPrintable(r.err));
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(file).constData(), &info), 0);
        // Masking with 0777 keeps just the permission bits, dropping the file type and the special
        // bits.
        QCOMPARE(int(info.st_mode & 0777), mode);
        if (databaseInIt)
            QCOMPARE(info.st_gid, group);
    }

    // What scripts/demo runs before the launcher opens, in its order: each program does its work
    // and writes nothing on standard error (a warning there is the first thing a newcomer sees).
    void demoStepsSayNothingOnStandardError()
    {
        TestDatabase bare(false);
        QTemporaryDir data;
        // Points the programs' per-user data at the temporary folder, so the demo steps write
        // nothing into the real home folder.
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
        const QString dsn = bare.dsn();
        // Each step is the program and its arguments, paired with the text given on its standard
        // input.
        const QList<std::pair<QStringList, QString>> steps = {
            {{"torvaninstall", "schema", dsn}, ""},
            {{"xwdemoupdates", data.filePath("Data Updates"), dsn}, ""},
            {{"torvaninstall", "admin", dsn}, "Admin pw 1\n"},
            {{"torvaninstall", "add-user", dsn, "service", "xwplus"}, "Service pw 1\n"},
            {{"torvaninstall", "set-access-code", dsn}, "Code 1\n"},
        };
        for (const auto& [args, input] : steps) {
            // The first element names the program, and the rest are its arguments.
            const Run r = tool(args.mid(1), input, args[0]);
            QVERIFY2(r.status == 0, qPrintable(args.join(' ') + ": " + r.out + r.err));
            // Success is not enough: any text at all on standard error fails the step.
            QVERIFY2(r.err.isEmpty(), qPrintable(args.join(' ') + ": " + r.err));
        }
    }
};

XW_TEST_MAIN(tst_torvaninstall, true)
#include "tst_torvaninstall.moc"
