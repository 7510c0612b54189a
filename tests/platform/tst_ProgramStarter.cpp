/*
 * Checks how program names are found on disk and how programs are started. A shared temporary
 * folder holds executable stubs, a plain file and a folder. resolve is checked against names with
 * a dropped or differently cased .exe suffix and with backslash folders. DetachedProgramStarter is
 * checked for exact error texts, for one argv entry per argument, for the working folder, and for
 * a secret sent only on standard input. Two shell scripts record what they received beside
 * themselves, and the tests poll for those files because the program runs detached; a last test
 * holds FakeProgramStarter to the real starter's lookup and error text.
 */
#include "fakes/FakeProgramStarter.h"
#include "platform/DetachedProgramStarter.h"
#include "platform/Folders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using platform::ProgramStarter;

namespace {

// Creates any missing parent folders first, so names with a folder part such as Sub/tool can be
// written; a failing QVERIFY returns from this helper, not from the calling test, though the
// failure is still recorded.
void writeFile(const QString& path, const QByteArray& content, QFileDevice::Permissions permissions)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(content);
    file.close();
    // setPermissions replaces the whole permission set, so only the owner bits passed in remain.
    QVERIFY(file.setPermissions(permissions));
}

// Owner read, write and execute: enough for the starter to treat the stub as a program.
const QFileDevice::Permissions executable = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
// The same without execute, used for notes.txt to reach the not-executable error.
const QFileDevice::Permissions plain = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Writes its working folder, its argument count and each argument on a line of out.txt
// beside itself, so the test sees exactly the argv it got.
const QByteArray argumentEcho = "#!/bin/sh\n"
                                "out=\"$(dirname \"$0\")/out.txt\"\n"
                                "{ pwd; echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$out.tmp\"\n"
                                "mv \"$out.tmp\" \"$out\"\n";

// Copies its standard input, its arguments and its environment beside itself, then says done.
const QByteArray inputEcho = "#!/bin/sh\n"
                             "dir=\"$(dirname \"$0\")\"\n"
                             "cat > \"$dir/stdin.txt\"\n"
                             "printf '%s\\n' \"$@\" > \"$dir/args.txt\"\n"
                             "env > \"$dir/env.txt\"\n"
                             "touch \"$dir/done\"\n";

// Gives an empty array both for a missing file and for an empty one, so the empty-secret row only
// compares equal to an empty encoding.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class tst_ProgramStarter : public QObject {
    Q_OBJECT

private:
    // Created once for the test object; initTestCase fills it and every test shares its contents.
    QTemporaryDir m_dir;

    // Joins without cleaning, so expected results of resolve and startByName pass through
    // QDir::cleanPath while startPath error texts use this path as is.
    QString path(const QString& relative) const { return QDir(m_dir.path()).filePath(relative); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Zarn and ZARN both exist so an exact-case match can be told from a case-insensitive one;
        // KIRB.exe keeps its suffix on disk so a literal .exe name must still be found; each stub
        // is only a shebang line.
        for (const char* name : {"xwplus", "Rigwell", "KIRB.exe", "Zarn", "ZARN", "Sub/tool"})
            writeFile(path(QString::fromLatin1(name)), "#!/bin/sh\n", executable);
        // konfa is a folder and notes.txt a non-executable file: both exist, yet neither may
        // resolve or start as a program.
        QVERIFY(QDir().mkpath(path("konfa")));
        writeFile(path("notes.txt"), "text", plain);
    }

    void resolvesOriginalNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected"); // relative to the folder; empty = not found

        // resolve drops a trailing .exe in any case, matches letters case-insensitively when no
        // exact spelling exists, and reads backslashes as folder separators: XWPLUS.EXE finds
        // xwplus, while kirb.exe finds the file KIRB.exe itself.
        QTest::newRow("exe dropped") << "xwplus.exe" << "xwplus";
        QTest::newRow("upper case") << "XWPLUS.EXE" << "xwplus";
        QTest::newRow("without exe") << "Xwplus" << "xwplus";
        QTest::newRow("mixed case file") << "rigwell.exe" << "Rigwell";
        QTest::newRow("file literally named .exe") << "kirb.exe" << "KIRB.exe";
        QTest::newRow("exact case wins") << "ZARN.exe" << "ZARN";
        QTest::newRow("exact case wins, other spelling") << "Zarn.exe" << "Zarn";
        QTest::newRow("backslash folder, any case") << "SUB\\Tool.exe" << "Sub/tool";
        QTest::newRow("missing") << "Kelda.exe" << "";
        QTest::newRow("a folder is no program") << "konfa.exe" << "";
        QTest::newRow("empty name") << "" << "";
    }

    void resolvesOriginalNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        // resolve takes the search folder and the requested name and returns a cleaned absolute
        // path, or a null QString when nothing fits.
        const QString found = ProgramStarter::resolve(m_dir.path(), name);
        // An empty expected column maps to a null QString, so a not-found result must be null, not
        // the folder path.
        QCOMPARE(found, expected.isEmpty() ? QString() : QDir::cleanPath(path(expected)));
    }

    void failuresNameThePath()
    {
        // Each failure compares the whole message, so a change to its wording or to which path it
        // quotes must be matched here.
        platform::DetachedProgramStarter starter;

        const platform::StartResult missing = starter.startByName("Kelda.exe", {"a"}, m_dir.path());
        QVERIFY(!missing.ok);
        // A missing file is reported under the name with .exe removed, as the lookup saw it:
        // Kelda.exe becomes the path ending in Kelda.
        QCOMPARE(missing.error, "File not found: " + QDir::cleanPath(path("Kelda")));

        const platform::StartResult notProgram = starter.startPath(path("notes.txt"));
        QVERIFY(!notProgram.ok);
        QCOMPARE(notProgram.error, "Permission denied: " + path("notes.txt") + " is not executable");

        const platform::StartResult folder = starter.startPath(path("konfa"));
        QVERIFY(!folder.ok);
        QCOMPARE(folder.error, "Not a program file: " + path("konfa"));

        // A shebang naming a nonexistent interpreter gives a file that exists and is executable
        // yet cannot start; only the prefix is fixed because the rest of the text comes from the
        // system.
        writeFile(path("broken"), "#!/nonexistent/interpreter\n", executable);
        const platform::StartResult broken = starter.startPath(path("broken"));
        QVERIFY(!broken.ok);
        QVERIFY2(broken.error.startsWith("Could not start " + path("broken") + ": "), qPrintable(broken.error));
    }

    // Blanks, quotes, shell characters and an empty argument must arrive as one argv entry
    // each, and the program runs in its own folder.
    void startsDetachedWithSeparateArguments()
    {
        // A fresh folder per test keeps an out.txt left by another test from satisfying the wait
        // below.
        QTemporaryDir folder;
        writeFile(QDir(folder.path()).filePath("EchoArgs"), argumentEcho, executable);
        // An empty argument and one with leading blanks would be lost in a joined command line,
        // and ;, |, & and $HOME would be read by a shell; each must still arrive as one argv
        // entry.
        const QStringList arguments = {"MyDsn", "two words", "say \"hi\"", "$HOME", "a;b|c&d", "", "  padded  "};

        platform::DetachedProgramStarter starter;
        // Lower-case echoargs.exe must find EchoArgs by the case-insensitive match; the folder
        // passed here is also the working folder checked below.
        const platform::StartResult result = starter.startByName("echoargs.exe", arguments, folder.path());
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(result.program, QDir::cleanPath(QDir(folder.path()).filePath("EchoArgs")));

        QFile out(QDir(folder.path()).filePath("out.txt"));
        // The program runs detached, so the test polls for up to ten seconds; the script writes
        // out.tmp and then renames it, so out.txt only appears once complete.
        QTRY_VERIFY_WITH_TIMEOUT(out.exists(), 10000);
        QVERIFY(out.open(QIODevice::ReadOnly));
        // Splitting on newline leaves an empty last entry after the final line break and keeps the
        // empty argument as an empty line: with 7 arguments that is 1 folder line, 1 count line, 7
        // argument lines and the trailing empty entry.
        QStringList lines = QString::fromUtf8(out.readAll()).split('\n');
        QCOMPARE(lines.takeLast(), QString()); // the final newline
        QCOMPARE(lines.takeFirst(), QDir(folder.path()).canonicalPath());
        QCOMPARE(lines.takeFirst().toInt(), arguments.size());
        QCOMPARE(lines, arguments);
    }

    void startsProgramInProgramFolderByDefault()
    {
        QTemporaryDir folder;
        writeFile(QDir(folder.path()).filePath("echoargs"), argumentEcho, executable);
        // startByName gets no folder here, so it falls back to the program folder; the reset comes
        // right after the call, before any QVERIFY can return early, so later tests do not inherit
        // it.
        platform::setProgramFolder(folder.path());
        platform::DetachedProgramStarter starter;
        const platform::StartResult result = starter.startByName("ECHOARGS.EXE", {"Xw:MyDsn"});
        platform::setProgramFolder({});
        QVERIFY2(result.ok, qPrintable(result.error));
        QFile out(QDir(folder.path()).filePath("out.txt"));
        QTRY_VERIFY_WITH_TIMEOUT(out.exists(), 10000);
        QVERIFY(out.open(QIODevice::ReadOnly));
        // Only the tail is checked: the count 1 and the single argument, not the working-folder
        // line.
        QVERIFY(out.readAll().endsWith("1\nXw:MyDsn\n"));
    }

    // A secret arrives whole on the program's standard input, as UTF-8 and without an end of
    // line added, and is neither an argument nor in the environment.
    void secretGoesToStandardInputOnly_data()
    {
        QTest::addColumn<QString>("secret");
        QTest::newRow("plain") << "Secret7";
        QTest::newRow("blanks") << "  two  words ";
        QTest::newRow("quotes") << "say \"hi\" 'you'";
        QTest::newRow("non-ASCII") << QString::fromUtf8("Grüße ñ €uro");
        QTest::newRow("shell and option look") << "-reverse;$HOME|`x`";
        QTest::newRow("line break") << "one\ntwo";
        QTest::newRow("empty") << "";
    }
    void secretGoesToStandardInputOnly()
    {
        QFETCH(QString, secret);
        QTemporaryDir folder;
        const QString program = QDir(folder.path()).filePath("xwplus");
        writeFile(program, inputEcho, executable);
        platform::DetachedProgramStarter starter;
        // The third parameter is the secret, written to the program's standard input, while the
        // three arguments travel as argv.
        const platform::StartResult result = starter.startPath(program, {"rep", "-", "Dsn"}, secret);
        QVERIFY2(result.ok, qPrintable(result.error));
        // A positive pid shows the starter reports the process it launched.
        QVERIFY(result.pid > 0);
        // The script touches done last, so once it exists stdin.txt, args.txt and env.txt are
        // complete.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(QDir(folder.path()).filePath("done")), 10000);
        QCOMPARE(readFile(QDir(folder.path()).filePath("stdin.txt")), secret.toUtf8());
        QCOMPARE(readFile(QDir(folder.path()).filePath("args.txt")), QByteArray("rep\n-\nDsn\n"));
        // Skipped for the empty secret, since any environment dump contains an empty byte array.
        if (!secret.isEmpty())
            QVERIFY(!readFile(QDir(folder.path()).filePath("env.txt")).contains(secret.toUtf8()));
    }

    // The double finds files as the real starter does and fails with the same message.
    void fakeResolvesLikeTheRealOne()
    {
        fakes::FakeProgramStarter fake;
        platform::DetachedProgramStarter real;

        // The fake resolves against the same folder, so XWPLUS.exe succeeds without running
        // anything.
        const platform::StartResult found = fake.startByName("XWPLUS.exe", {"user", "pass word", "dsn"}, m_dir.path());
        QVERIFY(found.ok);
        const platform::StartResult missing = fake.startByName("Kelda.exe", {}, m_dir.path());
        QVERIFY(!missing.ok);
        // The real starter is asked for the same missing name so both error texts are compared
        // word for word.
        QCOMPARE(missing.error, real.startByName("Kelda.exe", {}, m_dir.path()).error);
        const platform::StartResult byPath = fake.startPath(path("notes.txt"), {"x"});
        QVERIFY(!byPath.ok);
        // failNext forces the next start to fail with the given text even though Rigwell exists.
        fake.failNext("Out of memory");
        const platform::StartResult forced = fake.startPath(path("Rigwell"));
        QCOMPARE(forced.error, QString("Out of memory"));

        // All four calls are logged, failures included, while started() below holds only the one
        // that succeeded.
        QCOMPARE(fake.starts().size(), 4);
        const auto& first = fake.starts().at(0);
        QCOMPARE(first.requested, QString("XWPLUS.exe"));
        QCOMPARE(first.program, QDir::cleanPath(path("xwplus")));
        QCOMPARE(first.arguments, QStringList({"user", "pass word", "dsn"}));
        // A failed lookup is still logged with the path it tried, Kelda without .exe.
        QCOMPARE(fake.starts().at(1).program, QDir::cleanPath(path("Kelda")));
        QVERIFY(!fake.starts().at(1).ok);
        QCOMPARE(fake.started().size(), 1);
    }
};

// No widgets are used, so the GUI-less test main is enough.
QTEST_GUILESS_MAIN(tst_ProgramStarter)
#include "tst_ProgramStarter.moc"
