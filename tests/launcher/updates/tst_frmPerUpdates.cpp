/*
 * Qt Test suite for the periodic updates window. Each test gets a fresh test database opened as
 * the launcher connection, fakes that record message boxes and answer file choosers, and a
 * temporary folder with "updates" and "data" subfolders. A test writes update files into
 * "updates", ticks groups, types the path and presses Execute through open() and execute(). It
 * then reads the outcome from the recorded boxes, the status label, the update log in "data" and
 * the tables' rows, which rowsOf gives as '|'-joined strings.
 */
#include "TestMain.h"

#include "LauncherFixture.h"
#include "UpdateFiles.h"
#include "UpdatesFixture.h"

#include "DbConnection.h"
#include "UpdateLog.h"
#include "frmAdmin.h"
#include "frmPerUpdates.h"

#include "db/PMKitsTable.h"
#include "db/Sql.h"
#include "fakes/ScopedFakes.h"
#include "platform/Folders.h"
#include "platform/ProgramTitle.h"

#include <QCheckBox>
#include <QDir>
#include <QScreen>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <memory>
#include <unistd.h>

using namespace updatesfixture;
using platform::Icon;

// The periodic updates window and its run, from a folder of update databases into the
// launcher's connection.
class tst_frmPerUpdates : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_tdb;
    // Records every message box and answers the file chooser; the tests also read its clock to
    // name the day's update log.
    std::unique_ptr<fakes::ScopedFakes> m_fakes;
    std::unique_ptr<QTemporaryDir> m_dir;
    // Held here so that cleanup can destroy the window before the connection it uses is closed.
    std::unique_ptr<frmPerUpdates> m_window;

    // Created by init; tests write their update files here.
    QString folder() const { return m_dir->filePath("updates"); }
    QString inFolder(const QString& name) const { return QDir(folder()).filePath(name); }
    QSqlDatabase conn() const { return launcher::DbConnection(); }

    // Replaces any window from an earlier call in the same test; the returned pointer stays owned
    // by m_window.
    frmPerUpdates* open()
    {
        m_window = std::make_unique<frmPerUpdates>();
        m_window->show();
        return m_window.get();
    }

    // Ticks the groups, types the folder and presses Execute.
    void execute(frmPerUpdates* w, const QString& path, std::initializer_list<int> groups)
    {
        // Ticks are only added, never cleared, so a second call on the same window with an empty
        // list reruns the groups ticked before; fullRunTwiceChangesOnlyTheLog relies on this.
        for (int g : groups)
            w->chkProcess[size_t(g)]->setChecked(true);
        w->txtPath->setText(path);
        // The checks after each call read results straight away, so they rely on the whole run
        // finishing inside this click.
        QTest::mouseClick(w->cmdGo, Qt::LeftButton);
    }

    // The tables a full demo run must fill; referenceRows compares their contents across two runs.
    static constexpr const char* kReferenceTables[] = {
        "ChainsData", "Fluids", "Forkdata", "TorvanModels", "jobarea", "JobCodeReference", "Jobs", "tblBrand",
        "tblModelRange", "MODEL", "PartsType", "PMCAP", "PMJobTemplate", "PMKits", "PMTypes", "XwFOU", "XwTHR",
        "XwTWO", "REMAN", "TireBrands", "TireCode", "TireData", "ZCODE", "vktbrand", "vktchart", "VKTcontents",
        "VKTkey", "VKTtypes", "PriceOEM", "TempData", "ATTACH", "COST", "FAMILY", "make_codes", "PM_Kits"};

    // The reference tables' rows, table by table.
    QStringList referenceRows() const
    {
        // Each row is prefixed with its table's name, so a difference between two snapshots shows
        // which table it came from.
        QStringList all;
        for (const char* t : kReferenceTables)
            for (const QString& r : rowsOf(conn(), t))
                all << QString(t) + ": " + r;
        return all;
    }
    int count(const QString& table) const { return int(rowsOf(conn(), table).size()); }
    // Gives "title / text" of the first critical box, or an empty string if there is none;
    // runOutcomes splits the result at " / ".
    QString critical() const
    {
        for (const auto& b : m_fakes->messages.boxes())
            if (b.icon == Icon::Critical)
                return b.title + " / " + b.text;
        return {};
    }

private slots:
    // runOutcomes expects every non-critical box before the last one to carry this title.
    void initTestCase() { platform::setProgramTitle("TorvanSuite"); }

    // Order matters: the connection opens on the new database, then the fakes are set up before
    // any window exists, and the data folder is pointed at the temporary "data", where the update
    // log is written.
    void init()
    {
        m_tdb = std::make_unique<TestDatabase>();
        launcher::openDbConnection(m_tdb->dsn());
        m_fakes = std::make_unique<fakes::ScopedFakes>();
        m_dir = std::make_unique<QTemporaryDir>();
        QDir(m_dir->path()).mkpath("updates");
        QDir(m_dir->path()).mkpath("data");
        platform::setDataFolder(m_dir->filePath("data"));
    }

    // Runs in reverse of init: the window goes before the connection closes, and the data folder
    // is unset before the temporary folder is deleted.
    void cleanup()
    {
        m_window.reset();
        launcher::closeDbConnection();
        platform::setDataFolder({});
        m_dir.reset();
        m_fakes.reset();
    }

    void cleanupTestCase() { m_tdb.reset(); }

    // Checks the window's initial state: the captions, no group ticked, the default folder in the
    // path box and the focus on Execute.
    void controls()
    {
        frmPerUpdates* w = open();
        QCOMPARE(w->windowTitle(), QString("Periodic Updates"));
        QCOMPARE(w->Label2->text(), QString("Enter the path to the XwPlus, VKT, PriceOEM, ZARN, PMKits MDB file(s)"));
        QCOMPARE(w->chkProcess[0]->text(), QString("Process XwPlus"));
        QCOMPARE(w->chkProcess[1]->text(), QString("Process ZARN"));
        QCOMPARE(w->chkProcess[2]->text(), QString("Process KELDA"));
        for (QCheckBox* c : w->chkProcess)
            QVERIFY(!c->isChecked());
        QCOMPARE(w->cmdGo->text(), QString("&Execute"));
        QCOMPARE(w->cmdClose->text(), QString("E&xit"));
        QVERIFY(!w->cmdGo->isDefault() && !w->cmdGo->autoDefault());
        QCOMPARE(w->lblStatus->text(), QString());
        QCOMPARE(w->txtPath->text(), frmPerUpdates::defaultFolder());
        QApplication::setActiveWindow(w);
        // QTRY because the focus reaches the button only after activation has been processed.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->cmdGo));
    }

    // A long data folder's update path keeps the window on the screen; its box shows the path's
    // last folder, the rest scrolling in the box.
    void pathShowsItsFolder()
    {
        // A data folder several levels deep gives a long default path.
        const QString deep = m_dir->filePath("data/TORVAN SUITE/Shared Data Files/Workstation 12");
        QDir().mkpath(deep);
        platform::setDataFolder(deep);
        frmPerUpdates* w = open();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // The window must not grow wider than the screen to fit the long path.
        QVERIFY(w->width() <= w->screen()->availableGeometry().width());
        w->txtPath->end(false);
        // The cursor's x position at the end of the text must lie inside the box, and it must be
        // at least as far right as the width of the last folder name plus "/". That keeps the last
        // folder visible while the rest scrolls off to the left.
        const int end = w->txtPath->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
        const QString folder = QDir(w->txtPath->text()).dirName() + "/";
        QVERIFY2(end <= w->txtPath->width() && end >= w->txtPath->fontMetrics().horizontalAdvance(folder), qPrintable(w->txtPath->text()));
    }

    // The administration window's button opens this window modally over it.
    void openedFromTheAdministration()
    {
        // Lets the administration window find this window when its button is clicked.
        frmPerUpdates::registerWindow();
        // Lists the windows opened modally, with their object names and parents, so the click
        // below can be checked.
        launcherfixture::ModalRecorder modal;
        frmAdmin admin(" TorvanDemo ");
        admin.show();
        QVERIFY(admin.cmdUpdates->isEnabled());
        QTest::mouseClick(admin.cmdUpdates, Qt::LeftButton);
        QCOMPARE(modal.seen.size(), 1);
        QCOMPARE(modal.seen[0].objectName, QString("frmPerUpdates"));
        QCOMPARE(modal.seen[0].parent, static_cast<QWidget*>(&admin));
        // Registers an empty entry so later tests do not share this registration.
        frmAdmin::registerWindow(XwWindows::Window::frmPerUpdates, {});
    }

    void escAndExitClose()
    {
        frmPerUpdates* w = open();
        // Esc only hides the window; it is shown again so that Exit can be checked on the same
        // object.
        QTest::keyClick(w, Qt::Key_Escape);
        QVERIFY(!w->isVisible());
        w->show();
        QTest::mouseClick(w->cmdClose, Qt::LeftButton);
        QVERIFY(!w->isVisible());
    }

    // The folder chooser replaces the whole path.
    void folderChooser()
    {
        frmPerUpdates* w = open();
        // One answer is queued. The second click finds none, which acts as a cancelled chooser.
        m_fakes->files.answer(folder());
        QTest::mouseClick(w->cmdBrowse, Qt::LeftButton);
        // The chosen folder comes back with a trailing slash.
        QCOMPARE(w->txtPath->text(), folder() + "/");
        QTest::mouseClick(w->cmdBrowse, Qt::LeftButton); // cancelled: the path stays
        QCOMPARE(w->txtPath->text(), folder() + "/");
    }

    void runOutcomes_data()
    {
        QTest::addColumn<QStringList>("files"); // written into the folder; "!" marks one that is no database,
                                                // "~" one without its VKTkey table, "-" takes the folder's
                                                // read right away
        QTest::addColumn<QList<int>>("groups");
        QTest::addColumn<QString>("path");      // %1: the folder
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("prices");        // PriceOEM rows afterwards
        QTest::addColumn<QString>("stop");      // the critical message's text, a pattern; %1 the folder

        const QString finished = "Finished Periodic Updates Chosen";
        // With no group ticked the run still finishes, and the folder is not searched, so even a
        // missing folder gives no error.
        QTest::newRow("no group ticked") << QStringList{"PriceOEM.mdb"} << QList<int>{} << "%1"
                                         << QStringList{finished} << "Finished" << 0 << "";
        QTest::newRow("no group ticked, no such folder") << QStringList{} << QList<int>{} << "%1/gone"
                                                         << QStringList{finished} << "Finished" << 0 << "";
        // Group 0 reports XwPlus.mdb, VKT.mdb and PriceOEM.mdb in that order. The 40 PriceOEM rows
        // are the ones runOutcomes writes into each price file.
        QTest::newRow("only PriceOEM present")
            << QStringList{"PriceOEM.mdb"} << QList<int>{0} << "%1"
            << QStringList{"XwPlus.mdb Not Found", "VKT.mdb Not Found", finished} << "Finished" << 40 << "";
        // File names match in any letter case, and the path is used with its surrounding blanks
        // trimmed and a slash added.
        QTest::newRow("names in other letter case, path without slash, blanks around")
            << QStringList{"PRICEOEM.MDB", "vkt.Mdb"} << QList<int>{0} << "  %1  "
            << QStringList{"XwPlus.mdb Not Found", finished} << "Finished" << 40 << "";
        // A step that fails is told in its place among the missing files, and the run goes on.
        QTest::newRow("a failing step between missing files")
            << QStringList{"~VKT.mdb"} << QList<int>{0} << "%1"
            << QStringList{"XwPlus.mdb Not Found", "Error doing a full replace of source table VKTkey", "PriceOEM.mdb Not Found", finished}
            << "Finished" << 0 << "";
        // The messages show the group order: XwPlus, VKT and PriceOEM for group 0, ZARN for group
        // 1 and PMKits for group 2.
        QTest::newRow("every group, nothing present")
            << QStringList{} << QList<int>{0, 1, 2} << "%1/"
            << QStringList{"XwPlus.mdb Not Found", "VKT.mdb Not Found", "PriceOEM.mdb Not Found", "ZARN.mdb Not Found",
                           "PMKits.mdb Not Found", finished}
            << "Finished" << 0 << "";
        // A junk VKT.mdb stops the run before PriceOEM and ZARN are read. The status is left at
        // the step that failed and no prices are written.
        QTest::newRow("a file that is no database stops the run")
            << QStringList{"!VKT.mdb", "PriceOEM.mdb", "ZARN.mdb"} << QList<int>{0, 1} << "%1"
            << QStringList{"XwPlus.mdb Not Found", "<critical>"} << "Processing VKT.mdb ..." << 0
            << "Desktop database reader\\r\\n.*VKT\\.mdb";
        // A folder that cannot be searched stops the run: it is not a folder without update files.
        QTest::newRow("no such folder stops the run")
            << QStringList{"PriceOEM.mdb"} << QList<int>{0, 1, 2} << "%1/gone" << QStringList{"<critical>"} << "" << 0
            << "^2\\r\\nFolder of the update files\\r\\nThe folder %1/gone/ cannot be searched: No such file or directory$";
        QTest::newRow("a file in the folder's place stops the run")
            << QStringList{"PriceOEM.mdb"} << QList<int>{0} << "%1/PriceOEM.mdb" << QStringList{"<critical>"} << "" << 0
            << "^20\\r\\nFolder of the update files\\r\\nThe folder %1/PriceOEM.mdb/ cannot be searched: Not a directory$";
        // "-" must come after the files in its row: once only write permission is left, the folder
        // cannot be listed, and creating files in it would fail too.
        QTest::newRow("a folder that cannot be read stops the run")
            << QStringList{"PriceOEM.mdb", "-"} << QList<int>{0} << "%1" << QStringList{"<critical>"} << "" << 0
            << "^13\\r\\nFolder of the update files\\r\\nThe folder %1/ cannot be searched: Permission denied$";
    }

    // Missing files, the order of messages, finding the folder and the files, the end of a run.
    void runOutcomes()
    {
        QFETCH(QStringList, files);
        QFETCH(QList<int>, groups);
        QFETCH(QString, path);
        QFETCH(QStringList, messages);
        QFETCH(QString, status);
        QFETCH(int, prices);
        QFETCH(QString, stop);
        // Builds the folder's contents from the row's markers before the window opens.
        for (QString f : files) {
            if (f == "-") {
                // Permission bits do not stop root, so this row cannot be tested then.
                if (::geteuid() == 0)
                    QSKIP("root reads every folder");
                QVERIFY(QFile::setPermissions(folder(), QFile::WriteOwner));
                continue;
            }
            if (f.startsWith('!')) {
                QFile junk(inFolder(f.mid(1)));
                QVERIFY(junk.open(QIODevice::WriteOnly));
                // 8192 bytes of 'x' give a file that exists under the right name but is no
                // database.
                junk.write(QByteArray(8192, 'x'));
                continue;
            }
            QList<QVariantList> rows;
            // Forty rows, matching the "prices" column of the rows that load a price file.
            for (int i = 0; i < 40; ++i)
                rows << updatefiles::priceRow(i);
            // A "~" file has the VKT tables without VKTkey; it is written under the name that
            // follows the marker.
            if (f.startsWith('~'))
                writeUpdateFile(inFolder(f.mid(1)), {reference("vktbrand", {{"A", "B"}}), reference("vktchart", {}),
                                                     reference("VKTcontents", {}), reference("VKTtypes", {})});
            else if (f.compare("PriceOEM.mdb", Qt::CaseInsensitive) == 0)
                writeUpdateFile(inFolder(f), {reference("PriceOEM", rows, {"Price"}), reference("TempData", {{"U.S.", QDateTime::currentDateTime()}})});
            else
                writeUpdateFile(inFolder(f), {reference("vktbrand", {{"A", "B"}}), reference("vktchart", {}),
                                              reference("VKTcontents", {}), reference("VKTkey", {}), reference("VKTtypes", {})});
        }
        frmPerUpdates* w = open();
        for (int g : std::as_const(groups))
            w->chkProcess[size_t(g)]->setChecked(true);
        w->txtPath->setText(path.arg(folder()));
        QTest::mouseClick(w->cmdGo, Qt::LeftButton);
        // Permissions are restored right after the run and before any check can return early, so
        // that the temporary folder can still be deleted.
        QFile::setPermissions(folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QStringList shown = m_fakes->messages.texts();
        // Critical texts are swapped for a marker because their wording is checked separately, by
        // pattern, below.
        for (const auto& b : m_fakes->messages.boxes())
            if (b.icon == Icon::Critical)
                shown.replace(shown.indexOf(b.text), "<critical>");
        QCOMPARE(shown, messages);
        if (messages.last() == "<critical>") {
            QVERIFY2(critical().startsWith("Periodic Updates Not Complete / "), qPrintable(critical()));
            // The folder is escaped because its path is inserted into the regular expression.
            const QRegularExpression pattern(stop.arg(QRegularExpression::escape(folder())));
            QVERIFY2(pattern.match(critical().mid(critical().indexOf(" / ") + 3)).hasMatch(), qPrintable(critical()));
        } else {
            // A run that is not stopped ends with an informational "Success" box.
            QCOMPARE(m_fakes->messages.last().title, QString("Success"));
            QCOMPARE(m_fakes->messages.last().icon, Icon::Information);
        }
        // Every box but the last that is not critical must have no icon and carry the program
        // title.
        for (int i = 0; i + 1 < m_fakes->messages.count(); ++i)
            if (m_fakes->messages.boxes()[i].icon != Icon::Critical) {
                QCOMPARE(m_fakes->messages.boxes()[i].icon, Icon::None);
                QCOMPARE(m_fakes->messages.boxes()[i].title, QString("TorvanSuite"));
            }
        QCOMPARE(w->lblStatus->text(), status);
        QCOMPARE(w->txtPath->text(), path.arg(folder())); // the box keeps its text
        QCOMPARE(count("PriceOEM"), prices);
        // The buttons are enabled again whether the run finished or was stopped.
        QVERIFY(w->cmdGo->isEnabled() && w->cmdClose->isEnabled());
    }

    // While a run goes, the buttons are disabled and Esc does not close the window, though
    // events are processed between statements.
    void noSecondRunWhileRunning()
    {
        // 12000 price rows make the run long enough for the idle hook to fire several times.
        updatefiles::writeDemoFiles(folder(), 12000, QDateTime::currentDateTime());
        frmPerUpdates* w = open();
        int idles = 0;
        QStringList statesSeen;
        // The window's own idle handler is kept and called at the end of the wrapper, so events
        // are still processed during the run.
        const auto idle = w->run().idle;
        w->run().idle = [&] {
            ++idles;
            // Each flag is written as 0 or 1, so "000" means Execute, Exit and Browse were all
            // disabled.
            statesSeen << QString("%1%2%3").arg(w->cmdGo->isEnabled()).arg(w->cmdClose->isEnabled()).arg(w->cmdBrowse->isEnabled());
            QTest::keyClick(w, Qt::Key_Escape);
            w->close();
            // A direct call skips the disabled button. The single "Finished" message afterwards
            // shows it started no second run.
            w->cmdGo_Click(); // what a click would do, were the button enabled
            idle();
        };
        execute(w, folder(), {0});
        QVERIFY(idles >= 3);
        QCOMPARE(statesSeen, QStringList(idles, "000"));
        QVERIFY(w->isVisible());
        QCOMPARE(m_fakes->messages.texts(), QStringList{"Finished Periodic Updates Chosen"});
        QCOMPARE(count("PriceOEM"), 12000);
        QVERIFY(w->cmdGo->isEnabled() && w->cmdClose->isEnabled() && w->cmdBrowse->isEnabled());
    }

    // An update file that lacks one of its tables: that step reports, every later one runs.
    void missingTableLaterStepsRun()
    {
        // XwPlus.mdb holds only three of its tables, and VKT.mdb and PriceOEM.mdb are absent.
        writeUpdateFile(inFolder("XwPlus.mdb"), {reference("ChainsData", {{"TVN", "A", "B", 1.0, 2.0, 3.0, "C", 4.5}}),
                                                reference("Forkdata", {}), reference("ZCODE", {{"TVN", "TV40G", "S40G"}})});
        frmPerUpdates* w = open();
        execute(w, folder(), {0});
        QStringList texts = m_fakes->messages.texts();
        // There are 20 error messages for the missing tables, then two "Not Found" messages and
        // the finishing message, 23 in all.
        QCOMPARE(texts.size(), 23);
        QCOMPARE(texts.first(), QString("Error doing a full replace of source table Fluids"));
        QVERIFY(texts.contains("Error appending table tblBrand from MFR"));
        // A table that is present is replaced without an error, even when errors came before it.
        QVERIFY(!texts.contains("Error doing a full replace of source table ZCODE"));
        QCOMPARE(texts.mid(20), QStringList({"VKT.mdb Not Found", "PriceOEM.mdb Not Found", "Finished Periodic Updates Chosen"}));
        // The decimals 1.0, 2.0 and 3.0 read back as 1, 2 and 3.
        QCOMPARE(rowsOf(conn(), "ChainsData"), QStringList{"TVN|A|B|1|2|3|C|4.5"});
        QCOMPARE(rowsOf(conn(), "ZCODE"), QStringList{"TVN|TV40G|S40G"});
    }

    // Every group from the demo folder, twice: the second run changes nothing but the log.
    void fullRunTwiceChangesOnlyTheLog()
    {
        // The fixed date comes back in TempData below.
        updatefiles::writeDemoFiles(folder(), 50, QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
        frmPerUpdates* w = open();
        execute(w, folder(), {0, 1, 2});
        QCOMPARE(m_fakes->messages.texts(), QStringList{"Finished Periodic Updates Chosen"});
        const QStringList first = referenceRows();
        QCOMPARE(count("PriceOEM"), 50);
        QCOMPARE(rowsOf(conn(), "tblBrand"),
                 QStringList({"1|TVN|TORVAN|TV", "2|BRK|BRECKMAN|BK", "3|OSL|OSLAND|OS", "4|KRV|KARVIK|KV"}));
        QCOMPARE(count("TorvanModels"), 6); // four from XwPlus, two more from ZARN
        QCOMPARE(rowsOf(conn(), "TempData"), QStringList{"U.S.|2026-12-01 00:00:00"});
        // The tire prices are decimals in the update file.
        QCOMPARE(rowsOf(conn(), "TireData"),
                 QStringList({"Pneumatic|5.00-8|8/8|T5008|TR|0.01|0.01", "Pneumatic|6.50-10|10/10|T65010|TR|140|NULL",
                              "Press-on|18x7x12.125|12.125|T18712S|SM|98|158", "Press-on|18x7x12.125|12.125|T18712T|TR NM|112|140"}));
        for (const char* t : kReferenceTables)
            QVERIFY2(count(t) > 0, t);
        // The log is written to the data folder, under a name built from the fake clock's date.
        const QString logFile = QDir(m_dir->filePath("data")).filePath(UpdateLog::fileName(m_fakes->clock.today()));
        const int firstLines = int(logLines(logFile).size());

        m_fakes->messages.clear();
        // No new ticks are added, so the three groups ticked by the first run run again.
        execute(w, folder(), {});
        QCOMPARE(m_fakes->messages.texts(), QStringList{"Finished Periodic Updates Chosen"});
        QCOMPARE(referenceRows(), first);
        const QStringList log = logLines(logFile);
        // The second run writes as many log lines as the first, so the log's length doubles.
        QCOMPARE(log.size(), 2 * firstLines);
        // firstLines + 1 is the second line written by the second run.
        QVERIFY2(log[firstLines + 1].endsWith(": 3 rows written to destination table ChainsData"), qPrintable(log[firstLines + 1]));
        // Each run logs TorvanModels twice, once for XwPlus and once for ZARN. Two of the four
        // lines report 0 rows, which shows that the repeated run added no models.
        QCOMPARE(log.filter("non-duplicate rows written to destination table TorvanModels").size(), 4);
        QCOMPARE(log.filter(": 0 non-duplicate rows written to destination table TorvanModels").size(), 2);
    }

    // The demo's reference data serves the windows it is loaded for: every kit number reads as a
    // number above 0 (the kit lookup refuses any other), has contents and a maker's price row,
    // and every standard job of the demo trucks' ranges has parts.
    void demoKitsAndJobsCanBeUsed()
    {
        updatefiles::writeDemoFiles(folder(), 50, QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
        frmPerUpdates* w = open();
        execute(w, folder(), {0, 1, 2});
        QSet<QString> contents, prices, jobParts;
        for (const QString& r : rowsOf(conn(), "VKTcontents"))
            contents << r.section('|', 0, 0);
        for (const QString& r : rowsOf(conn(), "PriceOEM"))
            if (r.section('|', 0, 0) == "TVN")
                prices << r.section('|', 1, 1);
        const QStringList kits = rowsOf(conn(), "vktchart");
        QVERIFY(kits.size() >= 3);
        for (const QString& r : kits) {
            // Column 5 of vktchart holds the kit number as text.
            const QString kit = r.section('|', 5, 5);
            bool ok = false;
            const qlonglong number = kit.toLongLong(&ok);
            QVERIFY2(ok && number > 0, qPrintable(kit));
            // VKTcontents keys kits by the plain number, while PriceOEM pads the part to seven
            // digits; for example, kit "42" needs contents under "42" and a price under "0000042".
            QVERIFY2(contents.contains(QString::number(number)), qPrintable(kit));
            QVERIFY2(prices.contains(kit.rightJustified(7, '0')), qPrintable(kit));
        }
        for (const QString& r : rowsOf(conn(), "XwTWO"))
            jobParts << r.section('|', 0, 0);
        int jobs = 0;
        for (const QString& r : rowsOf(conn(), "Jobs")) {
            const QStringList f = r.split('|');
            // Only the jobs of these two ranges are checked.
            if (f[0] != "TVA1" && f[0] != "TVB2")
                continue;
            ++jobs;
            // A job's parts key is its range, then column 1, then the first two characters of
            // column 4, which must match column 0 of an XwTWO row.
            const QString code = f[0] + f[1] + f[4].left(2);
            QVERIFY2(jobParts.contains(code), qPrintable(code));
        }
        QVERIFY(jobs >= 5);
    }

    // A PM job built from the demo's reference data can be priced: every service kit and fluid of
    // its kits and every line of the generic template is the maker's part with a price, and every
    // fluid of a kit has its description.
    void demoPMJobsCanBePriced()
    {
        updatefiles::writeDemoFiles(folder(), 200, QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
        frmPerUpdates* w = open();
        execute(w, folder(), {0, 1, 2});
        namespace k = db::pmkits;
        QSet<QString> priced, fluids;
        for (const QString& r : rowsOf(conn(), "PriceOEM"))
            if (r.section('|', 0, 0) == "TVN" && r.section('|', 2, 2).toDouble() > 0)
                priced << r.section('|', 1, 1);
        for (const QString& r : rowsOf(conn(), "Fluids"))
            fluids << r.section('|', 0, 0);
        const db::RecordSet kits = db::select(conn(), db::sqlText(conn(), "SELECT * FROM {PMKits}"));
        QVERIFY(kits.rowCount() >= 3);
        for (int r = 0; r < kits.rowCount(); ++r) {
            // Each kit row's B, C and D service kit part must be priced.
            for (const QString& kit : {k::B_Service, k::C_Service, k::D_Service})
                QVERIFY2(priced.contains(kits.value(r, kit).toString()), qPrintable(kits.value(r, kit).toString()));
            for (const QString level : {"B", "C", "D"})
                for (const QString& fluid : k::fluidNames()) {
                    // The column holding the part number for this level and fluid comes from
                    // fluidPartNo.
                    const QString part = kits.value(r, k::fluidPartNo(level, fluid)).toString();
                    QVERIFY2(priced.contains(part) && fluids.contains(part), qPrintable(level + " " + fluid + " " + part));
                }
        }
        const QStringList generic = rowsOf(conn(), "PMJobTemplate");
        QVERIFY(!generic.isEmpty());
        // Each template line must be a TVN part, in column 1, with a priced part number in column
        // 2.
        for (const QString& r : generic)
            QVERIFY2(r.section('|', 1, 1) == "TVN" && priced.contains(r.section('|', 2, 2)), qPrintable(r));
    }
};

XW_TEST_MAIN(tst_frmPerUpdates, true)
#include "tst_frmPerUpdates.moc"
