/*
 * Checks that InstallationSettings reads the installation file. Database credentials come from the
 * database section, whatever the case of section and key names, and values are taken literally. A
 * warning names the file when it is missing or when every user may read or write it, and never
 * contains the password. The file is found through TORVANSUITE_CONF or else the program folder,
 * and its folders entry sets platform::dataFolder(). The free helpers findFileNoCase and dataFile
 * are checked too. All tests share one temporary folder and one file name, and cleanup clears the
 * environment variable and folder overrides after each test, because they are process-wide.
 */
#include "platform/Folders.h"
#include "platform/InstallationSettings.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using platform::InstallationSettings;

namespace {

// Truncates any earlier content, writes, then applies the permissions. It returns the path, or an
// empty string when the file cannot be opened, which findsFilesWithoutRegardToCase checks.
QString writeConf(const QString& path, const QByteArray& content, QFileDevice::Permissions permissions)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    file.write(content);
    file.close();
    file.setPermissions(permissions);
    return path;
}

// Mode 0600; warnsWhenEveryUserCanRead replaces it with chmod to get exact mode bits.
const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

} // namespace

class tst_InstallationSettings : public QObject {
    Q_OBJECT

private:
    // Shared by every test function; conf() always names the same file in it, so each test
    // overwrites what the previous one wrote.
    QTemporaryDir m_dir;
    QString conf() const { return QDir(m_dir.path()).filePath("torvansuite.conf"); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Test mode sends QStandardPaths to test-only locations, so the default data folder
        // checked later does not touch the user's real folders.
        QStandardPaths::setTestModeEnabled(true);
    }

    void cleanup()
    {
        qunsetenv("TORVANSUITE_CONF");
        platform::setProgramFolder({});
        platform::setDataFolder({});
    }

    void missingFileLeavesCredentialsEmpty()
    {
        InstallationSettings settings;
        // A missing file makes load return false and leaves exactly one warning, which must
        // contain the path tried.
        QVERIFY(!settings.load(QDir(m_dir.path()).filePath("absent.conf")));
        QCOMPARE(settings.dbUser(), QString());
        QCOMPARE(settings.dbPassword(), QString());
        QCOMPARE(settings.warnings().size(), 1);
        QVERIFY(settings.warnings().first().contains(QDir(m_dir.path()).filePath("absent.conf")));
    }

    // Values are taken literally: a password may hold anything an INI reader would mangle.
    void readsValuesLiterally_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("password");
        QTest::newRow("plain") << QByteArray("password=secret") << "secret";
        // Blanks around key and value are trimmed, and "Password" matches regardless of case.
        QTest::newRow("blanks around") << QByteArray("  Password =  secret  ") << "secret";
        // The quotes are removed but the blanks inside them are kept.
        QTest::newRow("quoted keeps blanks") << QByteArray("password=\" sec ret \"") << " sec ret ";
        // After the first '=' everything is value: ';', '#', ',', a second '=', a backslash and
        // '%U' all survive.
        QTest::newRow("special characters") << QByteArray("password=p@ss;w#rd,=x\\y%U") << "p@ss;w#rd,=x\\y%U";
        QTest::newRow("empty") << QByteArray("password=") << "";
    }

    void readsValuesLiterally()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, password);
        // The leading ';' line is a comment, and the password in [other] must be ignored: only the
        // database section counts, whatever its header's case.
        writeConf(conf(), "; installation\n[Database]\nuser = xwuser\n" + line + "\n[other]\npassword=not this\n", ownerOnly);
        InstallationSettings settings;
        QVERIFY(settings.load(conf()));
        QCOMPARE(settings.dbUser(), QString("xwuser"));
        QCOMPARE(settings.dbPassword(), password);
        QCOMPARE(settings.warnings(), QStringList());
    }

    // Every user may read (or change) the password: say so, naming the file, never the password.
    // The installation's group may read it on a shared workstation.
    void warnsWhenEveryUserCanRead_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("warns");
        // Only the last octal digit (every other user) may trigger the warning; group read or
        // write, as in 0640 and 0660, stays silent.
        QTest::newRow("0600") << 0600 << false;
        QTest::newRow("0400") << 0400 << false;
        QTest::newRow("0640 group reads") << 0640 << false;
        QTest::newRow("0660 group writes") << 0660 << false;
        QTest::newRow("0604") << 0604 << true;
        QTest::newRow("0602 every user writes") << 0602 << true;
        QTest::newRow("0644") << 0644 << true;
    }

    void warnsWhenEveryUserCanRead()
    {
        QFETCH(int, mode);
        QFETCH(bool, warns);
        writeConf(conf(), "[database]\nuser=xwuser\npassword=Very$ecret1\n", ownerOnly);
        // POSIX chmod sets the row's octal mode exactly, group and other bits included.
        QCOMPARE(::chmod(QFile::encodeName(conf()).constData(), mode_t(mode)), 0);

        InstallationSettings settings;
        QVERIFY(settings.load(conf()));
        QCOMPARE(settings.dbPassword(), QString("Very$ecret1"));
        QCOMPARE(settings.warnings().size(), warns ? 1 : 0);
        for (const QString& warning : settings.warnings()) {
            QVERIFY(warning.contains(conf()));
            // "ecret1" is part of the password, so any leak of it into the warning fails here.
            QVERIFY(!warning.contains("ecret1"));
        }
    }

    void fileComesFromEnvironmentOrProgramFolder()
    {
        platform::setProgramFolder(m_dir.path());
        writeConf(conf(), "[database]\nuser=fromProgramFolder\n", ownerOnly);
        // TORVANSUITE_CONF is unset by cleanup, so the default is torvansuite.conf in the program
        // folder.
        QCOMPARE(InstallationSettings::defaultPath(), conf());
        InstallationSettings settings;
        QVERIFY(settings.load());
        QCOMPARE(settings.dbUser(), QString("fromProgramFolder"));

        const QString other = writeConf(QDir(m_dir.path()).filePath("elsewhere.ini"),
                                        "[database]\nuser=fromEnvironment\n", ownerOnly);
        // The environment variable wins over the program folder; load() without an argument reads
        // it again, and path() reports the file used.
        qputenv("TORVANSUITE_CONF", other.toLocal8Bit());
        QVERIFY(settings.load());
        QCOMPARE(settings.path(), other);
        QCOMPARE(settings.dbUser(), QString("fromEnvironment"));
    }

    void dataFolderFollowsTheInstallation()
    {
        writeConf(conf(), "[folders]\ndata=shared/data\n", ownerOnly);
        qputenv("TORVANSUITE_CONF", conf().toLocal8Bit());
        QVERIFY(platform::installation().load());
        // A relative data entry is resolved against the folder holding the configuration file:
        // "shared/data" becomes m_dir/shared/data.
        const QString expected = QDir(m_dir.path()).filePath("shared/data");
        QCOMPARE(platform::installation().dataFolder(), expected);
        QCOMPARE(platform::dataFolder(), expected);
        QVERIFY(QFileInfo(expected).isDir()); // created on demand

        // Loading a file without a folders entry drops the earlier data folder, so dataFolder
        // falls back to the generic data location plus "/TorvanSuite".
        writeConf(conf(), "[database]\nuser=u\n", ownerOnly);
        QVERIFY(platform::installation().load());
        QCOMPARE(platform::dataFolder(),
                 QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/TorvanSuite");
    }

    void findsFilesWithoutRegardToCase_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("other case") << "cvrltr.txt" << "CVRLTR.TXT";
        // Import.log and IMPORT.LOG both exist, so an exact spelling must be preferred over a
        // case-insensitive match.
        QTest::newRow("exact wins") << "Import.log" << "Import.log";
        QTest::newRow("exact wins, upper") << "IMPORT.LOG" << "IMPORT.LOG";
        QTest::newRow("missing") << "export.log" << "";
        // The folder "letters" matches "LETTERS" ignoring case, but only files count, so the
        // result is empty.
        QTest::newRow("folders do not count") << "LETTERS" << "";
    }

    void findsFilesWithoutRegardToCase()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        for (const char* file : {"CVRLTR.TXT", "Import.log", "IMPORT.LOG"})
            QVERIFY(!writeConf(QDir(dir.path()).filePath(file), "x", ownerOnly).isEmpty());
        QVERIFY(QDir(dir.path()).mkdir("letters"));
        QCOMPARE(platform::findFileNoCase(dir.path(), name),
                 expected.isEmpty() ? QString() : QDir(dir.path()).filePath(expected));
    }

    void dataFileUsesExistingSpelling()
    {
        QTemporaryDir dir;
        platform::setDataFolder(dir.path());
        writeConf(QDir(dir.path()).filePath("CvrLtr.txt"), "x", ownerOnly);
        // An existing file is returned in its own spelling. With no match, the name is used as
        // given inside the data folder, even though the file does not exist.
        QCOMPARE(platform::dataFile("CVRLTR.TXT"), QDir(dir.path()).filePath("CvrLtr.txt"));
        QCOMPARE(platform::dataFile("export.log"), QDir(dir.path()).filePath("export.log"));
    }
};

QTEST_GUILESS_MAIN(tst_InstallationSettings)
#include "tst_InstallationSettings.moc"
