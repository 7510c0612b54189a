// The tire, fork and chain lookups: each builds its job in the current proposal job and tells the
// custom job window when it is done.
#include "LookupFixture.h"

#include "fakes/ScopedFakes.h"
#include "frmChainSel.h"
#include "frmForkSel.h"
#include "frmTireSel.h"
#include "db/ChainsDataTable.h"
#include "db/ForkdataTable.h"
#include "db/TireCodeTable.h"
#include "db/TireDataTable.h"
#include "platform/SheetView.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

// Lets chainQuantity_data carry the clerk's answer as a column: an empty optional stands for
// Cancel on the quantity box, which is a different case from an answer of "" (see the "empty" and
// "Cancel" rows).
Q_DECLARE_METATYPE(std::optional<QString>)

namespace t = db::tiredata;
namespace f = db::forkdata;
namespace ch = db::chainsdata;

namespace {

// Texts of a list in row order, so a test can compare a whole list or find a row by its text; a
// text that is not there gives indexOf -1, which is then passed to the click handler unchanged.
QStringList items(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Sheet cells are counted from 1; each row becomes its cells joined with '|', e.g. "T1|Smooth
// |110.00", and a sheet of no rows gives an empty list.
QStringList sheetRows(const platform::Sheet& sheet)
{
    QStringList out;
    for (int r = 1; r <= sheet.rowCount(); ++r) {
        QStringList cells;
        for (int c = 1; c <= sheet.columnCount(); ++c)
            cells << sheet.text(r, c);
        out << cells.join('|');
    }
    return out;
}

const QVariant kNoPrice = QVariant(QMetaType::fromType<double>());

} // namespace

// Each test gets a fresh database filled by fillTables, fakes that record message boxes, input
// answers and started programs, and a JobGrid registered as the "JobCust" receiver, whose calls
// list records what a lookup tells the job window.
class tst_jobLookups : public QObject
{
    Q_OBJECT

    std::unique_ptr<lf::Database> m_db;
    // Message boxes, input answers and program starts land here instead of on screen; tests read
    // them back through m_fakes->messages and m_fakes->starter.
    std::unique_ptr<fakes::ScopedFakes> m_fakes;
    // Stands in for the custom job window; tests compare its calls, e.g. "ReloadCustPartsData 1",
    // to check the order in which a lookup reports to it.
    std::unique_ptr<lf::JobGrid> m_window;

    void fillTables()
    {
        // The two Press-on 18x7x12.125 rows share a rim, so choosing it lists both T1 and T2; T4's
        // description "HD X" is itself a code with a blank in it.
        m_db->insert(t::table, {t::Type, t::Size, t::Rim_Ply, t::PN, t::Desc, t::DN, t::CL},
                     {{"Press-on", "18x7x12.125", "12.125", "T1", "SM", 80.0, 100.0},
                      {"Press-on", "18x7x12.125", "12.125", "T2", "TR NM", 90.0, 120.0},
                      {"Press-on", "21x8x15", "15", "T3", "XX TR", 50.0, 60.0},
                      {"Pneumatic", "6.50-10", "10/10", "T4", "HD X", 70.0, 75.0}});
        // "SM" is stored twice; tireCodes expects "Smooth", so the first of the two is the one
        // shown.
        m_db->insert(db::tirecode::table, {db::tirecode::Code, db::tirecode::Desc},
                     {{"SM", "Smooth"}, {"TR", "Traction"}, {"NM", "Non-marking"}, {"HD X", "Heavy duty"}, {"SM", "Second SM"}});
        // Two 1.5 x 4 forks differ only in length (42 and 48), which gives that size two lengths
        // plus "Other"; F48 and F48B share length 48 but not size.
        m_db->insert(f::table, {f::Size_Inches, f::Size_Metric, f::Length, f::Part_No, f::Cat, f::Taper, f::Type, f::Class,
                                f::Capacity, f::Tip_No, f::OD, f::ID, f::Inset_Offset, f::Shaft_Ht, f::DlrNet, f::Con_List},
                     {{"1.5 x 4", "40 x 100", 42.0, "F42", "A", "Std", "H", "II", 4000.0, "STD", "", "", "0", "", 300.0, 400.0},
                      {"1.5 x 4", "40 x 100", 48.0, "F48", "A", "Std", "H", "II", 4000.0, "STD", "", "", "0", "", 310.0, 410.0},
                      {"1.75 x 5", "45 x 125", 48.0, "F48B", "C", "Full", "P", "III", 6000.0, "RND", "", "", "0", "", 450.0, 560.0}});
        // CX-410 appears under two makers, so a bulk-part search finds two rows; "TV,LC-9" holds a
        // comma, which chainSearch uses to test how the maker and part text is split.
        m_db->insert(ch::table, {ch::OEM, ch::Lift_chain_P_N, ch::Bulk_chain_P_N, ch::Cut_Length_Ft, ch::Applied_Length_In,
                                 ch::Applied_Length_Links, ch::ANSI_standard, ch::Price_Per_Foot},
                     {{"TVN", "TV-LC-0410", "CX-410", 10.0, 120.0, 240.0, "BL634", 2.5},
                      {"TVN", "TV,LC-9", "CX-520", 12.0, 144.0, 288.0, "BL646", 3.0},
                      {"BRK", "BK-1", "CX-410", 8.0, 96.0, 192.0, "BL634", 2.0}});
    }

    frmTireSel* openTires()
    {
        auto* w = lf::show<frmTireSel>(XwWindows::Window::frmTireSel);
        return w;
    }
    // Type, size and rim chosen by their texts.
    void chooseTire(frmTireSel* w, const QString& type, const QString& size, const QString& rim)
    {
        w->lstType_Click(int(items(w->lstType).indexOf(type)));
        w->lstTireSize_Click(int(items(w->lstTireSize).indexOf(size)));
        w->lstRimSize_Click(int(items(w->lstRimSize).indexOf(rim)));
    }
    // The metric option switches the size list to metric sizes ("40 x 100" instead of "1.5 x 4"),
    // so it is clicked before any size is chosen.
    frmForkSel* openForks(bool metric = false)
    {
        auto* w = lf::show<frmForkSel>(XwWindows::Window::frmForkSel);
        if (w && metric)
            w->optForkSize_1->click();
        return w;
    }
    // lengthRow is a row index, not a text; row 1 is 48 in the inch list and "122 cm" in the
    // metric one.
    void chooseFork(frmForkSel* w, const QString& size, int lengthRow)
    {
        w->lstForkSize_Click(int(items(w->lstForkSize).indexOf(size)));
        // The same row is clicked in whichever length list the window is showing.
        w->metric() ? w->lstMetric_Click(lengthRow) : w->lstLength_Click(lengthRow);
    }

private slots:
    // Windows are registered once for the whole run; each test then opens its own through
    // lf::show.
    void initTestCase() { LookupWindows::registerWindows(); }

    void init()
    {
        // Every test starts with the current proposal job a "*Tire" job.
        lf::currentJob("*Tire");
        // A markup of 1.1 gives the tire and fork prices below, e.g. list 100 × 1.1 = 110.00;
        // chain tests raise it to 1.4.
        Xwdeclr::MarkUpFactor = 1.1;
        Xwdeclr::PriceFactor = 1;
        Xwdeclr::DataVersion = "U.S.";
        m_db = std::make_unique<lf::Database>();
        m_fakes = std::make_unique<fakes::ScopedFakes>();
        fillTables();
        // The grid is registered as "JobCust" so a lookup's hand-offs reach it and are recorded in
        // its calls.
        m_window = std::make_unique<lf::JobGrid>(100);
        PartHandOff::registerReceiver("JobCust", m_window.get());
    }

    void cleanup()
    {
        // Windows are closed first, before the grid, the fakes and the database they were opened
        // against are destroyed.
        lf::closeAll();
        m_window.reset();
        m_fakes.reset();
        m_db.reset();
    }

    // ---- Tires ----------------------------------------------------------------------------------

    void tireCodes_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        // Each known code shows its description followed by one blank, even when it is the only
        // one.
        QTest::newRow("one code") << "SM" << "Smooth ";
        QTest::newRow("two codes") << "TR NM" << "Traction Non-marking ";
        QTest::newRow("blanks around") << "  TR   NM " << "Traction Non-marking ";
        QTest::newRow("codes compare without case") << "tr" << "Traction ";
        // Reading stops at the first word that is not a code, so a known "TR" after "XX" is never
        // shown.
        QTest::newRow("first word no code") << "XX TR" << "";
        QTest::newRow("words after a stranger dropped") << "SM XX NM" << "Smooth ";
        // When the whole rest of the text is a code, here "HD X" with its blank, it is matched as
        // one code rather than word by word.
        QTest::newRow("whole rest is a code") << "HD X" << "Heavy duty ";
        QTest::newRow("code then a code with a blank") << "SM HD X" << "Smooth Heavy duty ";
        QTest::newRow("empty") << "" << "";
    }
    void tireCodes()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        frmTireSel* w = openTires();
        // The window is needed only to call LookupTireCodes; nothing is chosen in it.
        QCOMPARE(w->LookupTireCodes(stored), shown);
    }

    void tireRows_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QStringList>("rows");
        // U.S. prices are list × markup: 100 × 1.1 = 110.00 and 120 × 1.1 = 132.00.
        QTest::newRow("list prices in the U.S.") << "U.S." << QStringList{"T1|Smooth |110.00", "T2|Traction Non-marking |132.00"};
        // "u.s." does not count as U.S.: the version is compared with case, and the dealer net is
        // used, 80 × 1.1 = 88.00 and 90 × 1.1 = 99.00.
        QTest::newRow("dealer net otherwise") << "u.s." << QStringList{"T1|Smooth |88.00", "T2|Traction Non-marking |99.00"};
    }
    void tireRows()
    {
        QFETCH(QString, version);
        QFETCH(QStringList, rows);
        Xwdeclr::DataVersion = version;
        frmTireSel* w = openTires();
        // Types are listed once each, in alphabetical order, although Press-on has three rows.
        QCOMPARE(items(w->lstType), QStringList({"Pneumatic", "Press-on"}));
        QVERIFY(!w->F1Book1->isVisibleTo(w));
        chooseTire(w, "Press-on", "18x7x12.125", "12.125");
        // Once a rim is chosen the lists are hidden and the labels show the choices, with the
        // sheet in their place.
        QVERIFY(!w->lstType->isVisibleTo(w));
        QCOMPARE(w->lblType->text(), QString("Press-on"));
        QCOMPARE(w->lblRimSize->text(), QString("12.125"));
        QVERIFY(w->F1Book1->isVisibleTo(w));
        QCOMPARE(sheetRows(w->F1Book1->sheet()), rows);
    }

    void tiresAddedInPairs()
    {
        frmTireSel* w = openTires();
        QCOMPARE(w->lblTireCount->text(), QString("Tire Count = 0"));
        chooseTire(w, "Press-on", "18x7x12.125", "12.125");
        // Sheet row 2 is T2, the second row of the chosen size.
        w->F1Book1->setActiveCell(2, 1);
        QVERIFY(w->cmdAdd->isEnabled());
        // Each Add adds one line of quantity 2 and raises the count by 2; two clicks give two
        // separate, identical lines and a count of 4.
        w->cmdAdd->click();
        w->cmdAdd->click();
        QCOMPARE(lf::miscLines(), QStringList(2, "T2\t18x7x12.125 x 12.125 Tire\t2.\t132.00"));
        QCOMPARE(w->lblTireCount->text(), QString("Tire Count = 4"));
        QVERIFY(w->lblAdded->isVisibleTo(w));
        // The notice goes when the sheet has the focus again.
        QFocusEvent focus(QEvent::FocusIn);
        // The "added" notice is hidden when the sheet's viewport gets the focus again.
        QCoreApplication::sendEvent(w->F1Book1->viewport(), &focus);
        QVERIFY(!w->lblAdded->isVisibleTo(w));
        // Restart goes back to the type list with both types, an empty size list, Add disabled and
        // the sheet hidden.
        w->cmdRestart->click();
        QVERIFY(w->lstType->isVisibleTo(w));
        QCOMPARE(items(w->lstType).size(), 2);
        QVERIFY(items(w->lstTireSize).isEmpty());
        QVERIFY(!w->cmdAdd->isEnabled());
        QVERIFY(!w->F1Book1->isVisibleTo(w));
    }

    void rimWithoutRowsAddsNothing()
    {
        // T3's rim gets a trailing blank, and rims are then matched exactly.
        db::exec(m_db->conn(), db::sqlText(m_db->conn(), "UPDATE {TireData} SET {Rim/Ply} = ? WHERE {PN} = ?"), {"15 ", "T3"});
        frmTireSel* w = openTires();
        // Row 1 is Press-on in the sorted type list, and size row 1 is its "21x8x15".
        w->lstType_Click(1);
        w->lstTireSize_Click(1);
        // A rim text the rows no longer hold exactly.
        w->lstRimSize->item(0)->setText("16");
        w->lstRimSize_Click(0);
        QCOMPARE(w->F1Book1->sheet().rowCount(), 0);
        QVERIFY(!w->cmdAdd->isEnabled());
        // The click handler is called directly, since the button itself is disabled, and it still
        // adds no line.
        w->cmdAdd_Click();
        QVERIFY(lf::miscLines().isEmpty());
    }

    void tireReturnStoresChargesThenTellsTheJobWindow_data()
    {
        QTest::addColumn<QString>("mounting");
        QTest::addColumn<QString>("environ");
        QTest::addColumn<QString>("stored");
        // A group separator and a dollar sign are read over: "1,234.50" is stored as 1234.5 and
        // "$12.25" as 12.25.
        QTest::newRow("amounts") << "1,234.50" << "$12.25" << "DisableLaborEntries 1234.5 12.25";
        QTest::newRow("empty boxes store 0") << "" << "" << "DisableLaborEntries 0 0";
        // Only a leading number is read: "40 each" gives 40, and "x", with no number, gives 0.
        QTest::newRow("text after the number") << "40 each" << "x" << "DisableLaborEntries 40 0";
    }
    void tireReturnStoresChargesThenTellsTheJobWindow()
    {
        QFETCH(QString, mounting);
        QFETCH(QString, environ);
        QFETCH(QString, stored);
        Xwdeclr::CurrentJob().TireMount = 12.5;
        frmTireSel* w = openTires();
        // The job's mounting charge of 12.5 shows with two decimals when the window opens.
        QCOMPARE(w->txtMounting->text(), QString("12.50"));
        QCOMPARE(w->txtEnviron->text(), QString("0.00"));
        w->txtMounting->setText(mounting);
        w->txtEnviron->setText(environ);
        w->cmdExit->click();
        // On Return the job window hears the two stored charges after the SetJobOp sent on
        // opening, then a reload; that reload carries 0 here, where nothing was added, and 1 in
        // the fork and chain tests after an add.
        QCOMPARE(m_window->calls, QStringList({"SetJobOp Tire proposal", stored, "ReloadCustPartsData 0"}));
        // The window is closed later, by a deferred delete, so settle runs it before the window is
        // checked as gone.
        lf::settle();
        QVERIFY(!XwWindows::loaded(XwWindows::Window::frmTireSel));
    }

    void escapeReturnsToo()
    {
        frmTireSel* w = openTires();
        w->txtMounting->setText("7");
        // Escape in the mounting box works as Return: 7 is stored and the same three calls are
        // made.
        QTest::keyClick(w->txtMounting, Qt::Key_Escape);
        QCOMPARE(exact(Xwdeclr::CurrentJob().TireMount), exact(7));
        QCOMPARE(m_window->calls.size(), 3);
    }

    void calculator_data()
    {
        QTest::addColumn<QString>("program"); // put on the search path; empty: none
        QTest::addColumn<bool>("started");
        // The name of a program that the Calc button looks for on the search path.
        QTest::newRow("a desktop calculator") << "galculator" << true;
        // PATH then holds only an empty directory, so no program can be found.
        QTest::newRow("none on this machine") << "" << false;
    }
    void calculator()
    {
        QFETCH(QString, program);
        QFETCH(bool, started);
        QTemporaryDir bin;
        if (!program.isEmpty()) {
            // An executable shell script with the name is enough for the path search to find it.
            QFile exe(bin.filePath(program));
            QVERIFY(exe.open(QIODevice::WriteOnly));
            exe.write("#!/bin/sh\n");
            exe.close();
            exe.setPermissions(exe.permissions() | QFile::ExeOwner);
        }
        const QByteArray path = qgetenv("PATH");
        // PATH is set to the temporary directory alone, so only the stub can be found.
        qputenv("PATH", QFile::encodeName(bin.path()));
        frmTireSel* w = openTires();
        w->cmdCalc->click();
        // PATH is restored before any check, since a failing QCOMPARE returns from the test at
        // once.
        qputenv("PATH", path);
        // The fake starter records the start instead of running the program; the found program is
        // started by its full path.
        QCOMPARE(m_fakes->starter.started().size(), started ? 1 : 0);
        if (started) {
            QCOMPARE(m_fakes->starter.started().first().program, bin.filePath(program));
            QCOMPARE(m_fakes->messages.count(), 0);
        } else {
            // With nothing found, one error message names the missing calculator and nothing is
            // started.
            QCOMPARE(m_fakes->messages.texts(),
                     QStringList{"Windows Calculator was not found on this machine.  Please call the application from your program's menu."});
            QCOMPARE(m_fakes->messages.last().title, QString("Calculator Not Found Error"));
        }
    }

    // ---- Forks ----------------------------------------------------------------------------------

    void forkLists()
    {
        frmForkSel* w = openForks();
        // Opening the fork lookup tells the job window its job first.
        QCOMPARE(m_window->calls, QStringList{"SetJobOp Fork proposal"});
        QCOMPARE(items(w->lstForkSize), QStringList({"1.5 x 4", "1.75 x 5"}));
        w->lstForkSize_Click(0);
        // Lengths are listed in ascending order with "Other" last.
        QCOMPARE(items(w->lstLength), QStringList({"42", "48", "Other"}));
        // Metric lengths are the inch lengths in whole centimetres: 42 × 2.54 = 106.68 gives 107
        // cm, 48 × 2.54 = 121.92 gives 122 cm.
        QCOMPARE(items(w->lstMetric), QStringList({"107 cm", "122 cm", "Other"}));
        QVERIFY(w->lstLength->isVisibleTo(w));
        QVERIFY(!w->lstMetric->isVisibleTo(w));
        QVERIFY(w->cmdRestart->isVisibleTo(w));
        w->cmdRestart->click();
        // After Restart the metric option lists the metric sizes.
        w->optForkSize_1->click();
        QCOMPARE(items(w->lstForkSize), QStringList({"40 x 100", "45 x 125"}));
    }

    void forkAdded_data()
    {
        QTest::addColumn<bool>("metric");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("length");
        QTest::addColumn<QString>("line");
        // List price × markup: 410 × 1.1 = 451.00; the line reads size x length, quantity 2.
        QTest::newRow("inches, list price") << false << "U.S." << "1.5 x 4" << "48" << "F48\t1.5 x 4 x 48\t2.\t451.00";
        // Outside the U.S. the dealer net is used, 310 × 1.1 = 341.00, and a metric length is
        // shown as centimetres and inches.
        QTest::newRow("metric, dealer net") << true << "Canada" << "40 x 100" << "122 cm / 48"
                                            << "F48\t40 x 100 x 122 cm / 48\t2.\t341.00";
    }
    void forkAdded()
    {
        QFETCH(bool, metric);
        QFETCH(QString, version);
        QFETCH(QString, size);
        QFETCH(QString, length);
        QFETCH(QString, line);
        Xwdeclr::DataVersion = version;
        frmForkSel* w = openForks(metric);
        chooseFork(w, size, 1);
        QCOMPARE(w->lblForkSize->text(), size);
        QCOMPARE(w->lblLength->text(), length);
        QCOMPARE(w->F1Book1->sheet().rowCount(), 1);
        QVERIFY(w->picTerms->isVisibleTo(w));
        QVERIFY(w->cmdAdd->isEnabled());
        // One Add adds a pair: a line of quantity 2 and a count of 2.
        w->cmdAdd->click();
        QCOMPARE(lf::miscLines(), QStringList{line});
        QCOMPARE(w->lblForkCount->text(), QString("Fork Count = 2"));
        QVERIFY(w->lblAdded->isVisibleTo(w));
        QFocusEvent focus(QEvent::FocusIn);
        // For forks the focus event goes to the sheet itself; for tires it went to the sheet's
        // viewport.
        QCoreApplication::sendEvent(w->F1Book1, &focus);
        QVERIFY(!w->lblAdded->isVisibleTo(w));
    }

    // Size and length chosen with the keyboard alone: Enter on the size goes on to the lengths,
    // Enter on a length fills the grid and gives it the focus.
    void forkChosenAtTheKeyboard_data()
    {
        QTest::addColumn<bool>("metric");
        QTest::newRow("inches") << false;
        QTest::newRow("metric") << true;
    }
    void forkChosenAtTheKeyboard()
    {
        QFETCH(bool, metric);
        frmForkSel* w = openForks(metric);
        QWidget* top = w->window();
        // Real keyboard focus needs an active window, so the test is skipped where the platform
        // cannot activate one.
        top->show();
        top->activateWindow();
        if (!QTest::qWaitForWindowActive(top))
            QSKIP("no window activation on this platform");
        w->lstForkSize->setFocus(Qt::OtherFocusReason);
        w->lstForkSize->setCurrentRow(0);
        QTest::keyClick(w->lstForkSize, Qt::Key_Return);
        QListWidget* lengths = metric ? w->lstMetric : w->lstLength;
        QVERIFY(lengths->isVisibleTo(w));
        // Focus moves through events, so it is waited for; on failure the message names the widget
        // that has the focus.
        QTRY_VERIFY2(lengths->hasFocus(), qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "none"));
        QTest::keyClick(lengths, Qt::Key_Down);
        QTest::keyClick(lengths, Qt::Key_Return);
        QCOMPARE(w->F1Book1->sheet().rowCount(), 1);
        QTRY_VERIFY(w->F1Book1->hasFocus());
    }

    void otherClosesAndKeepsAddedForks()
    {
        frmForkSel* w = openForks();
        chooseFork(w, "1.5 x 4", 0);
        w->cmdAdd->click();
        w->cmdRestart->click();
        w->lstForkSize_Click(0);
        // "Other" is row 2 of the two lengths: it shows an information message and closes the
        // lookup.
        w->lstLength_Click(2); // "Other"
        QCOMPARE(m_fakes->messages.count(), 1);
        QCOMPARE(m_fakes->messages.last().icon, platform::Icon::Information);
        QVERIFY(m_fakes->messages.last().text.contains("Corvix"));
        // The job window shows the fork before it can save the job from its grid.
        QCOMPARE(m_window->calls, QStringList({"SetJobOp Fork proposal", "ReloadCustPartsData 1"}));
        QCOMPARE(lf::miscLines().size(), 1);
        lf::settle();
        QVERIFY(!XwWindows::loaded(XwWindows::Window::frmForkSel));
    }

    void chartTerms()
    {
        frmForkSel* w = openForks();
        chooseFork(w, "1.5 x 4", 0);
        // The term index chooses what is shown: 0, 3 and 4 open a message box.
        w->lblTerms_Click(0);
        QCOMPARE(m_fakes->messages.last().text,
                 QString("Category \n\nA = 4 Pairs or More - Freight Free\n\nC = Does not Include Freight Charges"));
        QCOMPARE(m_fakes->messages.last().title, QString("Cat."));
        w->lblTerms_Click(4);
        QCOMPARE(m_fakes->messages.last().text, QString("Capacity\n\nPounds per pair at\n24\" Load Center"));
        w->lblTerms_Click(3);
        QVERIFY(m_fakes->messages.last().text.contains("Class III (5/8\" dia.) - p/n "));
        QCOMPARE(m_fakes->messages.count(), 3);
        // Indexes 1, 5, 6 and 7 show a picture in the sheet's place until cmdClrPic brings the
        // sheet back, and add no message.
        for (int picture : {1, 5, 6, 7}) {
            w->lblTerms_Click(picture);
            QVERIFY(w->picInfo->isVisibleTo(w));
            QVERIFY(!w->F1Book1->isVisibleTo(w));
            QVERIFY(!w->imgInfo->pixmap().isNull());
            w->cmdClrPic->click();
            QVERIFY(!w->picInfo->isVisibleTo(w));
            QVERIFY(w->F1Book1->isVisibleTo(w));
        }
        QCOMPARE(m_fakes->messages.count(), 3);
    }

    // ---- Chains ---------------------------------------------------------------------------------

    void chainLists()
    {
        auto* w = lf::show<frmChainSel>(XwWindows::Window::frmChainSel);
        auto comboItems = [](const QComboBox* c) {
            QStringList out;
            for (int i = 0; i < c->count(); ++i)
                out << c->itemText(i);
            return out;
        };
        // Each list is sorted and lists a value once: CX-410 stands in two rows but is listed
        // once.
        QCOMPARE(comboItems(w->cboOEM), QStringList({"BRK", "TVN"}));
        QCOMPARE(comboItems(w->cboCorvix), QStringList({"CX-410", "CX-520"}));
        QCOMPARE(comboItems(w->cboANSI), QStringList({"BL634", "BL646"}));
        // cboOEM_Click is called after the index is set, and it fills the part list with TVN's
        // parts.
        w->cboOEM->setCurrentIndex(1);
        w->cboOEM_Click();
        QCOMPARE(comboItems(w->cboOEMPart), QStringList({"TV-LC-0410", "TV,LC-9"}));
        QCOMPARE(w->lblNumChainsAdded->text(), QString("0"));
    }

    void chainSearch_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("rows");
        // The heading is the table's first row, above the found rows.
        const QString heading =
            "OEM|OEM Part #|Torvan/Corvix Part #|Cut Length (ft)|App Length (inch)|App Length (link)|ANSI Standard|Price($) Per Foot";
        // Kind 0 splits the text at its first comma into maker and part: "TVN,TV,LC-9" gives maker
        // TVN and part TV,LC-9.
        QTest::newRow("maker's part number with a comma")
            << 0 << "TVN,TV,LC-9" << "Query Results where OEM = TVN and OEM Part # = TV,LC-9"
            << QStringList{heading, "TVN|TV,LC-9|CX-520|12|144|288|BL646|4.20"};
        // Here the first comma leaves maker "T", which has no rows.
        QTest::newRow("maker with a comma finds nothing")
            << 0 << "T,VN,TV-LC-0410" << "Query Results where OEM = T and OEM Part # = VN,TV-LC-0410" << QStringList{};
        // Prices per foot × 1.4: 2.5 gives 3.50 and 2.0 gives 2.80; lengths show without decimals.
        QTest::newRow("bulk part number")
            << 1 << "CX-410" << "Query Results where Torvan/Corvix Part # = CX-410"
            << QStringList{heading, "TVN|TV-LC-0410|CX-410|10|120|240|BL634|3.50", "BRK|BK-1|CX-410|8|96|192|BL634|2.80"};
        QTest::newRow("ANSI standard") << 2 << "BL646" << "Query Results where ANSI Standard = BL646"
                                       << QStringList{heading, "TVN|TV,LC-9|CX-520|12|144|288|BL646|4.20"};
    }
    void chainSearch()
    {
        QFETCH(int, kind);
        QFETCH(QString, value);
        QFETCH(QString, caption);
        QFETCH(QStringList, rows);
        Xwdeclr::MarkUpFactor = 1.4;
        auto* w = lf::show<frmChainSel>(XwWindows::Window::frmChainSel);
        w->SearchChains(kind, value);
        QCOMPARE(w->fraResults->title(), caption);
        QStringList shown = lf::tableRows(w->flxChains);
        QCOMPARE(shown, rows);
        // A search with no rows shows one message; one with rows shows none.
        QCOMPARE(m_fakes->messages.texts(),
                 rows.isEmpty() ? QStringList{"There are no records that match your query!"} : QStringList{});
        if (!rows.isEmpty())
            QCOMPARE(w->flxChains->currentIndex().row(), 1);
    }

    void chainQuantity_data()
    {
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QStringList>("messages");
        const QStringList invalid{"Invalid Quantity value!"};
        const QString line = "CX-520\tChain - Torvan/Corvix Part # CX-520 by the foot\t%1\t4.20";
        // A whole number of feet gives one line with that quantity at 3.0 × 1.4 = 4.20 per foot,
        // and the count shows it.
        QTest::newRow("1") << std::optional<QString>("1") << QStringList{line.arg("1.")} << "1" << QStringList{};
        QTest::newRow("8") << std::optional<QString>("8") << QStringList{line.arg("8.")} << "8" << QStringList{};
        // Blanks around the answer are read over.
        QTest::newRow("blanks around") << std::optional<QString>(" 8 ") << QStringList{line.arg("8.")} << "8" << QStringList{};
        // Fractions in either notation, zero, a too large number and text are all refused with one
        // message, and nothing is added.
        QTest::newRow("0.5") << std::optional<QString>("0.5") << QStringList{} << "0" << invalid;
        QTest::newRow("2.5") << std::optional<QString>("2.5") << QStringList{} << "0" << invalid;
        QTest::newRow("1,5") << std::optional<QString>("1,5") << QStringList{} << "0" << invalid;
        QTest::newRow("0") << std::optional<QString>("0") << QStringList{} << "0" << invalid;
        QTest::newRow("40000") << std::optional<QString>("40000") << QStringList{} << "0" << invalid;
        QTest::newRow("x") << std::optional<QString>("x") << QStringList{} << "0" << invalid;
        // An empty answer and Cancel both add nothing, and no message is shown.
        QTest::newRow("empty") << std::optional<QString>("") << QStringList{} << "0" << QStringList{};
        QTest::newRow("Cancel") << std::optional<QString>() << QStringList{} << "0" << QStringList{};
    }
    void chainQuantity()
    {
        QFETCH(std::optional<QString>, answer);
        QFETCH(QStringList, lines);
        QFETCH(QString, count);
        QFETCH(QStringList, messages);
        Xwdeclr::MarkUpFactor = 1.4;
        auto* w = lf::show<frmChainSel>(XwWindows::Window::frmChainSel);
        // The ANSI search for BL646 finds the single CX-520 row.
        w->SearchChains(frmChainSel::ByANSI, "BL646");
        // The answer is queued before the click, because the quantity box is asked for inside the
        // click.
        m_fakes->messages.answerInput(answer);
        w->cmdAddToProposal->click();
        QCOMPARE(m_fakes->messages.inputs().size(), 1);
        const auto& asked = m_fakes->messages.inputs().first();
        QCOMPARE(asked.title, QString("Chain Quantity"));
        QCOMPARE(asked.defaultText, QString("1"));
        // The prompt names the bulk part and ends with the disclaimer shown on the window.
        QCOMPARE(asked.prompt, "Enter Quantity for Torvan/Corvix Part # CX-520 :\n\n" + w->lblDisclaimer->text());
        QCOMPARE(lf::miscLines(), lines);
        QCOMPARE(w->lblNumChainsAdded->text(), count);
        QCOMPARE(m_fakes->messages.texts(), messages);
        if (!messages.isEmpty())
            QCOMPARE(m_fakes->messages.last().title, QString("Invalid Quantity"));
        // The selection stays on the first row under the heading, whatever the answer.
        QCOMPARE(w->flxChains->currentIndex().row(), 1);
    }

    void chainAddNeedsRowsOfASearch()
    {
        auto* w = lf::show<frmChainSel>(XwWindows::Window::frmChainSel);
        // Add is tried before any search, after a search that finds nothing, and after another tab
        // empties the results; none of them asks for a quantity.
        w->cmdAddToProposal->click();
        w->SearchChains(frmChainSel::ByBulkPartNo, "NONE");
        w->cmdAddToProposal->click();
        w->SearchChains(frmChainSel::ByBulkPartNo, "CX-410");
        // Switching to tab 2 empties the results and resets the caption.
        w->tabChainSel->setCurrentIndex(2);
        QCOMPARE(w->fraResults->title(), QString("Query Results"));
        QCOMPARE(w->flxChains->model()->rowCount(), 0);
        w->cmdAddToProposal->click();
        QCOMPARE(m_fakes->messages.inputs().size(), 0);
    }

    void chainReturnRefreshesTheJobWindow()
    {
        auto* w = lf::show<frmChainSel>(XwWindows::Window::frmChainSel);
        w->SearchChains(frmChainSel::ByBulkPartNo, "CX-410");
        m_fakes->messages.answerInput(QString("3"));
        w->cmdAddToProposal->click();
        // Escape on Close closes the lookup; the chain lookup tells the job window only the reload
        // after one add, with no SetJobOp on opening as the tire and fork lookups send.
        QTest::keyClick(w->cmdClose, Qt::Key_Escape);
        QCOMPARE(m_window->calls, QStringList{"ReloadCustPartsData 1"});
        lf::settle();
        QVERIFY(!XwWindows::loaded(XwWindows::Window::frmChainSel));
    }
};

XW_TEST_MAIN(tst_jobLookups, true)
#include "tst_jobLookups.moc"
