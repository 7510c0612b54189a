/*
 * Checks Settings, which stores text values under an application name, a section and a key. Names
 * with backslashes are split into an organisation and an application, values go through QSettings
 * into the user's configuration folder, and reads and deletes match sections and keys regardless
 * of letter case. initTestCase points HOME at a temporary folder and turns on QStandardPaths test
 * mode before any test writes, so every value lands under that folder.
 */
#include "platform/Settings.h"

#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using platform::Settings;

class tst_Settings : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_home;

private slots:
    void initTestCase()
    {
        // A home of its own, so that tests running beside this one keep their settings.
        QVERIFY(m_home.isValid());
        // Must run before the first saveSetting, since the later tests look for the file under
        // this folder.
        qputenv("HOME", QFile::encodeName(m_home.path()));
        QStandardPaths::setTestModeEnabled(true);
    }

    void mapsApplicationNames_data()
    {
        QTest::addColumn<QString>("appName");
        QTest::addColumn<QString>("organisation");
        QTest::addColumn<QString>("application");
        // The part before the first backslash is the organisation and the rest, backslashes turned
        // to slashes, the application: A\B\C gives A and B/C. A name without a backslash serves as
        // both.
        QTest::newRow("organisation and program") << "WZ\\Xwplus" << "WZ" << "Xwplus";
        QTest::newRow("single name") << "VKT" << "VKT" << "VKT";
        QTest::newRow("program name alone") << "Xwplus" << "Xwplus" << "Xwplus";
        QTest::newRow("deeper name") << "A\\B\\C" << "A" << "B/C";
    }

    void mapsApplicationNames()
    {
        QFETCH(QString, appName);
        QFETCH(QString, organisation);
        QFETCH(QString, application);
        const auto mapped = Settings::organisationAndApplication(appName);
        QCOMPARE(mapped.first, organisation);
        QCOMPARE(mapped.second, application);
    }

    // The values land in the user's configuration folder under the mapped names, and test
    // mode keeps them away from the real one.
    void storesInTheMappedFile()
    {
        platform::saveSetting("WZ\\Xwplus", "options", "Color", "Mono");
        const QSettings file("WZ", "Xwplus");
        // A QSettings built from the mapped pair must open the file saveSetting wrote, ending in
        // /WZ/Xwplus.conf under the test-mode folder, with the section as group prefix of
        // options/Color.
        QVERIFY2(file.fileName().endsWith("/WZ/Xwplus.conf"), qPrintable(file.fileName()));
        QVERIFY2(file.fileName().startsWith(m_home.path() + "/.qttest/"), qPrintable(file.fileName()));
        QCOMPARE(file.value("options/Color").toString(), QString("Mono"));
    }

    void roundTripsAnyText_data()
    {
        QTest::addColumn<QString>("value");
        // The rows include characters with meaning in the settings file format, such as a leading
        // @, commas, quotes, backslashes, semicolons and line breaks; each value must read back
        // unchanged.
        QTest::newRow("plain") << "enabled";
        QTest::newRow("commas") << "a, b, c";
        QTest::newRow("leading at sign") << "@Variant(x)";
        QTest::newRow("quotes and backslashes") << "say \"C:\\Temp\\\"";
        QTest::newRow("blanks kept") << "  padded  ";
        QTest::newRow("semicolon and hash") << "x;y#z";
        QTest::newRow("empty") << "";
        QTest::newRow("non-ASCII") << "Größe 5 €";
        QTest::newRow("line break") << "one\r\ntwo";
    }

    void roundTripsAnyText()
    {
        QFETCH(QString, value);
        platform::saveSetting("WZ\\Xwplus", "Dealer", "Text", value);
        // The default only stands in for a missing key: an empty stored value must come back
        // empty.
        QCOMPARE(platform::getSetting("WZ\\Xwplus", "Dealer", "Text", "default"), value);
    }

    void missingValueGivesDefault()
    {
        QCOMPARE(platform::getSetting("WZ\\Xwplus", "Settings", "NoSuchKey", "disabled"), QString("disabled"));
        // Without a default the result is an empty QString.
        QCOMPARE(platform::getSetting("WZ\\Xwplus", "NoSuchSection", "ScreenPrint"), QString());
    }

    // The registry ignored letter case; so must we, without creating a second spelling.
    void sectionsAndKeysIgnoreCase()
    {
        platform::saveSetting("VKT", "Contents", "LastKit", "K-100");
        QCOMPARE(platform::getSetting("VKT", "CONTENTS", "lastkit"), QString("K-100"));
        platform::saveSetting("VKT", "contents", "LASTKIT", "K-200");
        QCOMPARE(platform::getSetting("VKT", "Contents", "LastKit"), QString("K-200"));
        // Only one key exists after both writes, under the spelling first saved: LastKit keeps its
        // case while its value is replaced.
        const auto all = Settings::getAllSettings("VKT", "contents");
        QCOMPARE(all.size(), 1);
        QCOMPARE(all.first().first, QString("LastKit"));
    }

    void applicationNamesAreSeparate()
    {
        platform::saveSetting("WZ\\Xwplus", "options", "LastQuote", "100");
        // Xwplus alone maps to Xwplus for both organisation and application, a different file from
        // WZ/Xwplus, so the two values do not mix.
        platform::saveSetting("Xwplus", "options", "LastQuote", "200");
        QCOMPARE(platform::getSetting("WZ\\Xwplus", "options", "LastQuote"), QString("100"));
        QCOMPARE(platform::getSetting("Xwplus", "options", "LastQuote"), QString("200"));
    }

    void deletesKeyOrSection()
    {
        platform::saveSetting("Xwplus", "Install", "One", "1");
        platform::saveSetting("Xwplus", "Install", "Two", "2");
        platform::saveSetting("Xwplus", "Database", "Keep", "k");

        // With a key, deleteSetting removes only that key; without one it removes the whole
        // section; case is ignored in both.
        platform::deleteSetting("Xwplus", "install", "ONE");
        QCOMPARE(platform::getSetting("Xwplus", "Install", "One", "gone"), QString("gone"));
        QCOMPARE(platform::getSetting("Xwplus", "Install", "Two"), QString("2"));

        platform::deleteSetting("Xwplus", "INSTALL");
        QCOMPARE(platform::getSetting("Xwplus", "Install", "Two", "gone"), QString("gone"));
        QCOMPARE(platform::getSetting("Xwplus", "Database", "Keep"), QString("k"));
    }
};

QTEST_GUILESS_MAIN(tst_Settings)
#include "tst_Settings.moc"
