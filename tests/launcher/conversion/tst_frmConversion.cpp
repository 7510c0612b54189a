/*
 * Qt tests for the conversion window, covering its controls, its path boxes, its "..." browse
 * buttons, how it opens from the administration window, and import runs over source databases
 * written under the data folder. Each test gets a fresh TestPlace and a launcher connection to
 * that place's database, and cleanup tears them down in reverse order. writeDefaultSources builds
 * every source file, and import ticks boxes and clicks Import. The run finishes inside that click,
 * so each test checks the status label, message boxes, table rows and log files right after it.
 * snapshot captures the rows of every imported table so two runs can be compared.
 */
#include "TestMain.h"

#include "ConversionFixture.h"
#include "LauncherFixture.h"

#include "DbConnection.h"
#include "frmAdmin.h"
#include "frmConversion.h"

#include "db/Sql.h"
#include "fakes/ScopedFakes.h"
#include "platform/Folders.h"
#include "platform/ProgramTitle.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QScreen>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPoint>
#include <QPushButton>
#include <QTemporaryDir>
#include <memory>

using namespace conversionfixture;
using VM = QVariantMap;

// The conversion window and its runs over whole source databases, through the launcher's
// connection.
class tst_frmConversion : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestPlace> m_place;
    // Owned here so that cleanup can destroy the window before the connection it was opened on is
    // closed.
    std::unique_ptr<frmConversion> m_window;

    QSqlDatabase conn() const { return launcher::DbConnection(); }
    QString data() const { return platform::dataFolder(); }
    QString message() const { return m_place->message(); }

    // Replaces and destroys any window from an earlier call in the same test.
    frmConversion* open()
    {
        m_window = std::make_unique<frmConversion>();
        m_window->show();
        return m_window.get();
    }

    // Ticks the boxes ("frame/box") and presses Import.
    void import(frmConversion* w, const QList<QPoint>& boxes)
    {
        // x is the frame index and y is the box index inside that frame, so {0, 2} ticks the third
        // box of the first frame.
        for (const QPoint& p : boxes)
            w->chk[p.x()][p.y()]->setChecked(true);
        QTest::mouseClick(w->cmdImport, Qt::LeftButton);
    }

    // The source databases under their default paths, each file name in another letter case.
    void writeDefaultSources()
    {
        // Folder and file names differ in letter case from the window's default paths (the window
        // uses KIRB/mdbs/WO.MDB, the disk has Kirb/MDBS/wo.mdb), so only a case-insensitive lookup
        // finds them.
        const QDir root(data());
        for (const char* sub : {"customer", "TRUCK", "zarn", "Kirb/MDBS", "xwplus", "kelda"})
            root.mkpath(sub);
        // The second tblApplications row has no ApplicationName, so its test value is Null. The
        // customers C1 and C2 become "1|C1" and "2|C2" in tblCustomer.
        writeSource(root.filePath("customer/wz_customer.mdb"),
                    {source("tblApplications", {VM{{"ApplicationName", "Rental"}}, VM{{"ApplicationID", 2}}}),
                     source("tblContacts", {VM{{"ContactID", 1}, {"CustNo", "C1"}, {"ContactLast", "Ames"}}}),
                     source("tblCustomer", {VM{{"CustomerNo", "C1"}}, VM{{"CustomerNo", "C2"}}}),
                     source("tblDepartments", {VM{{"DepartmentName", "Shop"}}}),
                     source("tblDeptHours", {VM{{"CustNo", "C1"}, {"Dept", "Shop"}, {"Hours", 8.0}}}),
                     source("tblRates", {VM{{"CustNo", "C1"}, {"RHRate", 55.5}}}),
                     source("tblTechnicians", {VM{{"CustNo", "C1"}, {"TechnicianName", "Bob"}}})});
        writeSource(root.filePath("TRUCK/Wz_Truck.mdb"),
                    {source("tblAttachment", {VM{{"SerialNumber", "S1"}, {"AttachDesc", "Side shift"}}}),
                     source("tblTruck", {VM{{"SerialNumber", "S1"}}}),
                     source("tblWarranty", {VM{{"WarrantyCode", "W1"}, {"Warranty", "Full"}}})});
        writeSource(root.filePath("zarn/zarn.mdb"), {source("Quote", {VM{{"QUOTENUM", "Q1"}, {"CustNo", "C1"}, {"BEGIN", 10.0}}})});
        // Work order 5 has two summary rows; the WOREC1 logs checked in secondRun count duplicates
        // of W5 against them.
        writeSource(root.filePath("Kirb/MDBS/wo.mdb"),
                    {source("JobCode", {VM{{"JobCode", "12"}, {"Description", "Brakes"}}}),
                     source("WOREC1", {VM{{"WOId", 5}, {"WONbr", "W5"}}}),
                     source("summary", {VM{{"WOId", 5}, {"Total", 1.0}}, VM{{"WOId", 5}, {"Total", 2.0}}}),
                     source("Labor", {VM{{"WOId", 5}, {"RHRate", 50.0}}}), source("Parts", {VM{{"WOId", 5}, {"PartNbr", "P"}}})});
        // Written with an upper-case .MDB extension.
        writeSource(root.filePath("xwplus/xwcust.MDB"),
                    {source("ForkInspection", {VM{{"SerialNumber", "S1"}}}),
                     source("QuoteIndex", {VM{{"XwQuoteID", 3}, {"CustName", "Acme"}, {"Quote #", "1"}}}),
                     source("Quotes", {VM{{"XwQuoteID", 3}, {"LineItem", 1}}})});
        // ServJobs holds two rows under job code 10, so a second run logs both keys 10,1 and 10,2
        // as duplicates.
        writeSource(root.filePath("xwplus/xwjobs.mdb"),
                    {source("CustJobIndex", {VM{{"JobNum", 4}, {"JobDescrip", "J"}}}),
                     source("CustomJob", {VM{{"JobNum", 4}, {"PartNum", "P"}}}),
                     source("DealerLineItems", {VM{{"PartNum", "D1"}}}), source("DealerPMParts", {VM{{"PartNo", "D2"}}}),
                     source("PMJobDefinition", {VM{{"RepID", 1}, {"PartNo", "X"}}}),
                     source("PMJobIndex", {VM{{"RepID", 1}, {"PMcode", "A"}}}),
                     source("ServJobs", {VM{{"JobCode", "10"}, {"JobSubCode", 1}}, VM{{"JobCode", "10"}, {"JobSubCode", 2}}}),
                     source("ServLabor", {VM{{"JobCode", "10"}, {"LaborHours", 1.5}}})});
        // The single Kelda row; an import appends it to PM_Kits after the row inserted beforehand.
        writeSource(root.filePath("kelda/TORVAN2.mdb"), {source("PM_Kits", {VM{{"Model", "K"}}})});
    }

    // One entry per table that writeDefaultSources writes (28 in all), in the order snapshot reads
    // them.
    static constexpr const char* kTables[] = {
        "tblApplications", "tblContacts",    "tblCustomer",  "tblDepartments",  "tblDeptHours",  "tblRates",
        "tblTechnicians",  "tblAttachment",  "tblTruck",     "tblWarranty",     "Quote",         "JobCode",
        "WOREC1",          "Labor",          "Parts",        "summary",         "ForkInspection", "QuoteIndex",
        "Quotes",          "CustJobIndex",   "CustomJob",    "DealerLineItems", "DealerPMParts", "PMJobDefinition",
        "PMJobIndex",      "ServJobs",       "ServLabor",    "PM_Kits"};
    // Each table's rows, as read by updatesfixture::rowsOf through the launcher connection, keyed
    // by table name.
    QMap<QString, QStringList> snapshot() const
    {
        QMap<QString, QStringList> all;
        for (const char* t : kTables)
            all[t] = updatesfixture::rowsOf(conn(), t);
        return all;
    }

private slots:
    void initTestCase() { platform::setProgramTitle("TorvanSuite"); }

    // The connection must be open before any window is built, because the window's runs go through
    // it.
    void init()
    {
        m_place = std::make_unique<TestPlace>();
        launcher::openDbConnection(m_place->tdb.dsn());
    }

    // The window goes first, then the connection, and then the place that owns the database and
    // the fakes.
    void cleanup()
    {
        m_window.reset();
        launcher::closeDbConnection();
        m_place.reset();
    }

    void controls()
    {
        frmConversion* w = open();
        QCOMPARE(w->windowTitle(), QString("Conversion"));
        QCOMPARE(w->frame[0]->title(), QString("Customer Tables"));
        QCOMPARE(w->frame[6]->objectName(), QString("Frame2"));
        QCOMPARE(w->Label1[3]->text(), QString("Enter the path to the Source WO MDB file"));
        // The default path is built from the data folder when the window is constructed.
        QCOMPARE(w->txtFile[3]->text(), QDir(data()).filePath("KIRB/mdbs/WO.MDB"));
        // Box names end in the zero-based box index inside their frame.
        QCOMPARE(w->chk[5][3]->objectName(), QString("chkXwJobs_3"));
        QCOMPARE(w->chk[3][1]->text(), QString("WOREC1 (includes labor, parts, summary)"));
        int boxes = 0;
        for (const auto& array : w->chk)
            for (QCheckBox* c : array) {
                QVERIFY(!c->isChecked());
                ++boxes;
            }
        // The boxes across all frames come to 23, and none is ticked when the window opens.
        QCOMPARE(boxes, 23);
        QCOMPARE(w->cmdImport->text(), QString("Import"));
        QCOMPARE(w->cmdExit->text(), QString("E&xit"));
        QCOMPARE(w->lblStatus->text(), QString());
    }

    // Under a long data folder the window still fits the screen, and every path box shows the end
    // of its path, the file's name, whole; the rest of a long path scrolls in its box.
    void pathsShowTheirFile()
    {
        // The old folder is restored right after the window is built, so the window keeps the deep
        // paths while other code sees the usual folder again.
        const QString before = data();
        const QString deep = QDir(before).filePath("TORVAN SUITE/Shared Data Files/Workstation 12");
        QDir().mkpath(deep);
        platform::setDataFolder(deep);
        frmConversion* w = open();
        platform::setDataFolder(before);
        // Geometry and font metrics are only final once the window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QVERIFY(w->width() <= w->screen()->availableGeometry().width());
        for (QLineEdit* box : w->txtFile) {
            // Moves the cursor to the end without selecting. The center of the cursor rectangle
            // then marks where the path's last character ends inside the box.
            box->end(false);
            const int end = box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
            const QString file = QFileInfo(box->text()).fileName();
            // The end must be inside the box and at least one file-name width from the left edge,
            // so the whole file name is visible.
            QVERIFY2(end <= box->width() && end >= box->fontMetrics().horizontalAdvance(file), qPrintable(box->text()));
        }
    }

    // "..." offers .mdb files in any letter case from the box's path; Cancel keeps the text.
    void browse()
    {
        frmConversion* w = open();
        w->txtFile[2]->setText("/somewhere/zarn.mdb");
        // No answer is queued, so the dialog acts as cancelled and the text stays the same.
        QTest::mouseClick(w->cmdBrowse[2], Qt::LeftButton);
        QCOMPARE(w->txtFile[2]->text(), QString("/somewhere/zarn.mdb"));
        QCOMPARE(m_place->fakes.files.calls().size(), 1);
        QCOMPARE(m_place->fakes.files.calls()[0].startDir, QString("/somewhere/zarn.mdb"));
        QCOMPARE(m_place->fakes.files.calls()[0].filter, QString("*.mdb|*.[mM][dD][bB]"));
        // Queues the file the next dialog returns.
        m_place->fakes.files.answer("/other/ZARN.MDB");
        QTest::mouseClick(w->cmdBrowse[2], Qt::LeftButton);
        QCOMPARE(w->txtFile[2]->text(), QString("/other/ZARN.MDB"));
    }

    void openedFromTheAdministration()
    {
        // Lets the administration window create frmConversion for its button.
        frmConversion::registerWindow();
        launcherfixture::ModalRecorder modal;
        frmAdmin admin(" TorvanDemo ");
        admin.show();
        QVERIFY(admin.cmdConversion->isEnabled());
        QTest::mouseClick(admin.cmdConversion, Qt::LeftButton);
        // Exactly one modal window was shown, and it was the conversion window.
        QCOMPARE(modal.seen.size(), 1);
        QCOMPARE(modal.seen[0].objectName, QString("frmConversion"));
        // Leaves an empty registration for frmConversion once the check is done.
        frmAdmin::registerWindow(XwWindows::Window::frmConversion, {});
    }

    // Runs that end early or open only some files; the message, the status and what stays.
    void runs_data()
    {
        QTest::addColumn<QList<QPoint>>("boxes");
        // The value is a frame number or "all", then how that frame's file is broken.
        QTest::addColumn<QString>("breakFrame"); // "3 missing" (no file), "5 cut" (cut short), "6 table", "6 column"
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("messageStart");
        QTest::addColumn<QStringList>("customers");
        // Nothing is ticked, so broken paths in every frame are never opened and the run ends with
        // Done.
        QTest::newRow("no box") << QList<QPoint>{} << "all missing" << "Done" << "" << QStringList{};
        // Only frame 0's path is broken, and no box in frame 0 is ticked, so Kelda imports and
        // PM_Kits gains "58|K".
        QTest::newRow("only Kelda, other paths wrong") << QList<QPoint>{{6, 0}} << "0 missing" << "Done" << ""
                                                       << QStringList{};
        // Frame 0 runs box 1 before box 2, so the status stops at Importing Customers. The
        // customers it copied stay after frame 3 fails to open.
        QTest::newRow("wrong path in frame 3 after frame 0")
            << QList<QPoint>{{0, 2}, {0, 1}, {3, 0}} << "3 missing" << "Importing Customers"
            << "1\nDesktop database reader\n" << QStringList{"1|C1", "2|C2"};
        QTest::newRow("wrong path of a table with lines after frame 0")
            << QList<QPoint>{{0, 2}, {3, 1}} << "3 missing" << "Importing Customers"
            << "1\nDesktop database reader\n" << QStringList{"1|C1", "2|C2"};
        QTest::newRow("file cut short") << QList<QPoint>{{0, 2}, {5, 1}} << "5 cut" << "Importing Customers"
                                        << "" << QStringList{"1|C1", "2|C2"};
        // The file holds a table named PM_Kit, so opening PM_Kits fails after its status has been
        // shown.
        QTest::newRow("missing table") << QList<QPoint>{{0, 2}, {6, 0}} << "6 table" << "Importing PM_Kits"
                                       << "4\nDesktop database reader\n" << QStringList{"1|C1", "2|C2"};
        QTest::newRow("missing column") << QList<QPoint>{{0, 2}, {6, 0}} << "6 column" << "Importing PM_Kits"
                                        << "5\nDesktop database reader\n" << QStringList{"1|C1", "2|C2"};
    }
    void runs()
    {
        QFETCH(QList<QPoint>, boxes);
        QFETCH(QString, breakFrame);
        QFETCH(QString, status);
        QFETCH(QString, messageStart);
        QFETCH(QStringList, customers);
        writeDefaultSources();
        // The existing row with key 57 shows that an import appends after existing rows: Kelda's
        // row becomes 58.
        db::insertRows(conn(), "PM_Kits", {"PM_Key"}, {{57}});
        frmConversion* w = open();
        // "3 missing" gives broken = 3 and how = "missing". "all missing" gives -1, which breaks
        // every frame.
        const int broken = breakFrame.section(' ', 0, 0) == "all" ? -1 : breakFrame.section(' ', 0, 0).toInt();
        const QString how = breakFrame.section(' ', 1);
        for (int f = 0; f < frmConversion::kFrames; ++f) {
            if (broken >= 0 && f != broken)
                continue;
            // Resolves the default path to the file on disk in its actual case. This is done
            // before any path box is rewritten.
            const QString path = ConversionRun::findPathNoCase(w->txtFile[f]->text());
            if (how == "missing")
                w->txtFile[f]->setText(m_place->dir.filePath("no such file.mdb"));
            else if (how == "cut") {
                QFile file(path);
                QVERIFY(file.open(QIODevice::ReadWrite));
                // Keeps only the first third of the file's bytes.
                QVERIFY(file.resize(file.size() / 3));
            } else if (how == "table") {
                SourceTable other = source("PM_Kits", {VM{{"Model", "K"}}});
                other.name = "PM_Kit";
                writeSource(path, {other});
            }
            else if (how == "column")
                writeSource(path, {source("PM_Kits", {VM{{"Model", "K"}}}, {"Other"})});
        }
        import(w, boxes);
        QCOMPARE(w->lblStatus->text(), status);
        if (status == "Done")
            QVERIFY2(m_place->fakes.messages.boxes().isEmpty(), qPrintable(message()));
        else {
            QCOMPARE(m_place->fakes.messages.boxes().size(), 1);
            // A failure shows one message box whose text has exactly two line breaks and starts
            // with the row's expected text.
            QVERIFY2(message().startsWith(messageStart) && message().count('\n') == 2, qPrintable(message()));
        }
        QCOMPARE(rows(conn(), "tblCustomer", {"CustomerID", "CustomerNo"}), customers);
        // Kelda's row is added only when its box was ticked and the run reached Done.
        const bool kelda = boxes.contains(QPoint(6, 0)) && status == "Done";
        QCOMPARE(rows(conn(), "PM_Kits", {"PM_Key", "Model"}), kelda ? (QStringList{"57|NULL", "58|K"}) : QStringList{"57|NULL"});
        // Both buttons are enabled again after the run, whether it failed or finished.
        QVERIFY(w->cmdImport->isEnabled() && w->cmdExit->isEnabled());
    }

    // A second run over every table of every file changes nothing but the logs, save the tables
    // copied on every run and rows whose test value was held twice. A Null test value finds the
    // Null copied the first time. No button works while a run goes; the boxes of one frame run in
    // box order.
    void secondRun()
    {
        writeDefaultSources();
        // These rows differ from the source's "D2" only in letter case and a trailing space, and
        // the first run still adds D2 as a third row.
        db::insertRows(conn(), "DealerPMParts", {"PartNo"}, {{"d2"}, {"D2 "}});
        frmConversion* w = open();
        QList<bool> enabled;
        QStringList statuses;
        // Keeps the window's own status callback so the wrapper can forward to it and the label
        // still updates.
        const auto status = w->run().status;
        w->run().status = [&](const QString& s) {
            // Records, at every status change, whether Import, Exit and the first "..." button are
            // enabled.
            enabled << w->cmdImport->isEnabled() << w->cmdExit->isEnabled() << w->cmdBrowse[0]->isEnabled();
            statuses << s;
            status(s);
        };
        QStringList everyBox;
        for (int f = 0; f < frmConversion::kFrames; ++f)
            for (QCheckBox* c : w->chk[f]) {
                c->setChecked(true);
                // Collects each box's status text in frame order and then box order, which is the
                // sequence the run must report before Done.
                everyBox << conversion::frames()[f].boxes[w->chk[f].indexOf(c)].status;
            }
        QTest::mouseClick(w->cmdImport, Qt::LeftButton);
        QVERIFY2(m_place->fakes.messages.boxes().isEmpty(), qPrintable(message()));
        QCOMPARE(w->lblStatus->text(), QString("Done"));
        QCOMPARE(statuses, everyBox << "Done");
        // Every recorded state is false, so no button was usable during the run.
        QVERIFY(!enabled.isEmpty() && !enabled.contains(true));
        QVERIFY(w->lblRows->text().endsWith(" rows"));
        const QMap<QString, QStringList> first = snapshot();
        // Every table received at least one row on the first run.
        for (const char* t : kTables)
            QVERIFY2(!first[t].isEmpty(), t);
        QCOMPARE(first["DealerPMParts"].size(), 3);
        QCOMPARE(first["summary"].size(), 2);

        // The second run's log names start with this stamp; the first run's logs carry
        // 20240131094500, as checked below.
        m_place->fakes.clock.set(QDateTime(QDate(2024, 1, 31), QTime(9, 46, 0)));
        QTest::mouseClick(w->cmdImport, Qt::LeftButton);
        QVERIFY2(m_place->fakes.messages.boxes().isEmpty(), qPrintable(message()));
        const QMap<QString, QStringList> second = snapshot();
        for (const char* t : kTables) {
            const QString table(t);
            // These tables are copied again on every run, so they double. DealerPMParts doubles
            // less its two rows inserted beforehand: 3 * 2 - 2 = 4.
            if (table == "PMJobIndex" || table == "PMJobDefinition" || table == "PM_Kits" || table == "DealerPMParts")
                QCOMPARE(second[table].size(), first[table].size() * 2 - (table == "DealerPMParts" ? 2 : 0));
            else
                QCOMPARE(second[table], first[table]);
        }
        // Logs are written to the data folder and named stamp + table + ".log", with one line per
        // row skipped for a duplicate key.
        const QDir logs(data());
        QCOMPARE(logLines(logs.filePath("20240131094600ServJobs.log")),
                 (QStringList{"Duplicate key: jobcode, jobsubcode value: 10,1", "Duplicate key: jobcode, jobsubcode value: 10,2"}));
        QCOMPARE(logLines(logs.filePath("20240131094600tblCustomer.log")),
                 (QStringList{"Duplicate key: CustomerNo value: C1", "Duplicate key: CustomerNo value: C2"}));
        // The Null ApplicationName from the first run matches the Null source value, so the second
        // run logs it with an empty value.
        QCOMPARE(logLines(logs.filePath("20240131094600tblApplications.log")),
                 (QStringList{"Duplicate key: ApplicationName value: Rental", "Duplicate key: ApplicationName value: "}));
        // W5 is logged twice, once for each of work order 5's summary rows.
        QCOMPARE(logLines(logs.filePath("20240131094600WOREC1.log")),
                 (QStringList{"Duplicate key: wonbr value: W5", "Duplicate key: wonbr value: W5"}));
        QCOMPARE(logLines(logs.filePath("20240131094600Quote.log")), QStringList{"Duplicate key: quotenum, custno value: Q1,C1"});
        // The first run logged only the work order's second summary row.
        QCOMPARE(logLines(logs.filePath("20240131094500WOREC1.log")), QStringList{"Duplicate key: wonbr value: W5"});
        // PM_Kits is copied without a key check, so no log is written for it. The first run found
        // no duplicate customers, so it wrote no tblCustomer log.
        QVERIFY(!QFile::exists(logs.filePath("20240131094600PM_Kits.log")));
        QVERIFY(!QFile::exists(logs.filePath("20240131094500tblCustomer.log")));
    }
};

XW_TEST_MAIN(tst_frmConversion, true)
#include "tst_frmConversion.moc"
