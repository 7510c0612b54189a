/*
 * Checks helpers from modDBFunctionsBrindlow and PasswordHash with Qt Test data-driven slots: each
 * _data slot adds rows that the matching slot reads with QFETCH and compares. The lock-folder case
 * builds its folders inside a QTemporaryDir, points XDG_RUNTIME_DIR and HOME at them for a single
 * CheckPrevInstance call, and then looks on disk for the lock file it left.
 */
#include "TestMain.h"
#include "modDBFunctionsBrindlow.h"
#include "PasswordHash.h"
#include "db/DbError.h"

#include <QDir>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>

using namespace modDBFunctionsBrindlow;

class tst_modDBFunctionsBrindlow : public QObject
{
    Q_OBJECT
private slots:
    // On success the list holds the line trimmed with its inner blanks kept, then each word: "  a
    // b  c " gives four entries.
    void splitCommandLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("three fields") << "a b c" << true << QStringList{"a b c", "a", "b", "c"};
        QTest::newRow("runs of blanks") << "  a   b  c " << true << QStringList{"a   b  c", "a", "b", "c"};
        QTest::newRow("one word") << "abc" << true << QStringList{"abc"};
        QTest::newRow("empty") << "" << false << QStringList{"untouched"};
        QTest::newRow("blanks") << "    " << false << QStringList{"untouched"};
        QTest::newRow("launcher line") << "ADMIN secret XwDsn" << true
                                       << QStringList{"ADMIN secret XwDsn", "ADMIN", "secret", "XwDsn"};
    }
    void splitCommandLine()
    {
        QFETCH(QString, line);
        QFETCH(bool, result);
        QFETCH(QStringList, words);
        // Seeded with a marker so the empty and blank rows prove a false result leaves the list
        // untouched.
        QStringList got{"untouched"};
        QCOMPARE(SplitCommandLine(line, got), result);
        QCOMPARE(got, words);
    }

    // The single-instance lock lies only in a folder the user alone can have made: the runtime
    // folder when it is the user's own with mode 0700, else ~/.torvansuite on the same terms;
    // with neither the program runs. Never in a folder another user made first.
    void instanceLockFolder_data()
    {
        QTest::addColumn<QString>("runtime"); // own, unset, open (0755), other (another owner), link
        QTest::addColumn<QString>("home");    // fresh, open, other: what ~/.torvansuite is
        QTest::addColumn<QString>("lockIn");  // runtime, home, none
        QTest::newRow("own runtime folder") << "own" << "fresh" << "runtime";
        QTest::newRow("no runtime folder") << "unset" << "fresh" << "home";
        QTest::newRow("runtime folder open to others") << "open" << "fresh" << "home";
        QTest::newRow("runtime folder of another user") << "other" << "fresh" << "home";
        QTest::newRow("runtime folder a link to an own one") << "link" << "fresh" << "home";
        QTest::newRow("home folder open to others") << "unset" << "open" << "none";
        QTest::newRow("home folder of another user") << "other" << "other" << "none";
    }
    void instanceLockFolder()
    {
        QFETCH(QString, runtime);
        QFETCH(QString, home);
        QFETCH(QString, lockIn);
        // Handing a folder away with chown needs the effective user to be root, so those rows are
        // skipped otherwise.
        if ((runtime == "other" || home == "other") && ::geteuid() != 0)
            QSKIP("giving a folder to another user needs root");
        QTemporaryDir base;
        QVERIFY(base.isValid());
        const QString run = base.filePath("run");
        const QString own = base.filePath("own");
        const QString homeDir = base.filePath("home");
        const QString lockDir = homeDir + "/.torvansuite";
        // All three start as 0700 folders of the test user; give then opens one or hands it away.
        for (const QString& d : {run, own, homeDir})
            QCOMPARE(::mkdir(QFile::encodeName(d).constData(), 0700), 0);
        auto give = [](const QString& path, const QString& how) {
            if (how == "open")
                QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0755), 0);
            if (how == "other")
                QCOMPARE(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        };
        // With "fresh", ~/.torvansuite does not exist, so the call must create it itself.
        if (home != "fresh") {
            QCOMPARE(::mkdir(QFile::encodeName(lockDir).constData(), 0700), 0);
            give(lockDir, home);
        }
        give(run, runtime);
        QString runtimeDir = run;
        // The link leads to a 0700 folder of the user's own, yet the home lock is expected, so the
        // runtime folder is not taken through a link.
        if (runtime == "link") {
            runtimeDir = base.filePath("link");
            QVERIFY(QFile::link(own, runtimeDir));
        }
        // Both variables are put back right after the call, before any check can end the test
        // early.
        const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        const QByteArray savedHome = qgetenv("HOME");
        if (runtime == "unset")
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir));
        qputenv("HOME", QFile::encodeName(homeDir));
        // No other process holds this lock, so every row expects false, even the rows where no
        // lock file is made.
        const bool running = CheckPrevInstance("XwLockTest");
        qputenv("HOME", savedHome);
        qputenv("XDG_RUNTIME_DIR", savedRuntime);
        QVERIFY(!running);

        const QStringList inRuntime = QDir(runtimeDir).entryList({"*.instance.lock"}, QDir::Files);
        const QStringList inHome = QDir(lockDir).entryList({"*.instance.lock"}, QDir::Files);
        // The runtime lock carries only the lower-cased name; the home lock is prefixed by the
        // host name and a dot.
        QCOMPARE(inRuntime, lockIn == "runtime" ? QStringList{"xwlocktest.instance.lock"} : QStringList{});
        QCOMPARE(inHome, lockIn == "home" ? QStringList{QSysInfo::machineHostName() + ".xwlocktest.instance.lock"}
                                          : QStringList{});
        if (lockIn == "home") {
            // lstat reads the folder itself rather than a link's target, and the mode must allow
            // only the owner.
            struct stat made {};
            QCOMPARE(::lstat(QFile::encodeName(lockDir).constData(), &made), 0);
            QCOMPARE(int(made.st_mode & 07777), 0700);
        }
    }

    void rowVersionToHex()
    {
        // Expected output is "0x" followed by two upper-case hex digits per byte, leading zeros
        // kept; a null variant and a three-byte value throw DbError.
        const QByteArray bytes = QByteArray::fromHex("01020A0B1020A0FF");
        QCOMPARE(RowVersionToHex(bytes), QString("0x01020A0B1020A0FF"));
        QCOMPARE(RowVersionToHex(QByteArray(8, '\0')), QString("0x0000000000000000"));
        QVERIFY_THROWS_EXCEPTION(db::DbError, RowVersionToHex(QVariant()));
        QVERIFY_THROWS_EXCEPTION(db::DbError, RowVersionToHex(QByteArray("abc")));
    }

    void passwordHash()
    {
        // The word is hashed with blanks around it and in mixed case, yet verify accepts it
        // trimmed and in any case, and the stored text must not hold it.
        const QString stored = PasswordHash::hash("  Secret ");
        QVERIFY(!stored.contains("SECRET", Qt::CaseInsensitive));
        QVERIFY(PasswordHash::verify(stored, "secret"));
        QVERIFY(PasswordHash::verify(stored, " SECRET  "));
        QVERIFY(!PasswordHash::verify(stored, "secret2"));
        QVERIFY(!PasswordHash::verify(stored, ""));
        // A row without a password admits only an empty one.
        QVERIFY(PasswordHash::verify(QString(), "  "));
        QVERIFY(!PasswordHash::verify(QString(), "x"));
        // Text that is not in the hash format is refused even when it matches the password
        // offered.
        QVERIFY(!PasswordHash::verify("not a hash", "not a hash"));
    }
};

XW_TEST_MAIN(tst_modDBFunctionsBrindlow, false)
#include "tst_modDBFunctionsBrindlow.moc"
