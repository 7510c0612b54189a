// The kit search by part numbers on kit tables scrambled at step 17.
#include "../QuotingFixture.h"

#include "Encoder.h"
#include "GetEncodeRate.h"
#include "KitFixture.h"
#include "LookupWindows.h"
#include "PdfText.h"
#include "db/VktBrandTable.h"
#include "db/VktChartTable.h"
#include "db/VktContentsTable.h"
#include "db/VktKeyTable.h"
#include "db/VktTypesTable.h"
#include "fakes/ScopedFakes.h"
#include "frmNbrSearch.h"
#include "frmVKT.h"
#include "platform/PrinterCanvas.h"
#include "platform/ProgramTitle.h"
#include "platform/Settings.h"
#include "platform/Sheet.h"
#include "platform/SheetView.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <optional>

namespace {

// Text passed through here is stored in the form kits::scrambled gives. addKitTables sends only
// some columns through it: the key, maker code and name, kit type, model, chart maker and part
// numbers. Series, type, kit numbers, descriptions and quantities are stored as written.
QString scr(const QString& text)
{
    return kits::scrambled(text);
}

} // namespace

// Each test starts with cleared settings, a new database and new fakes from init. cleanup unloads
// every window before taking those down in the reverse order.
class tst_frmNbrSearch : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    // Optional, so init can emplace a new database for each test and cleanup can reset it once the
    // connection is closed.
    std::optional<TestDatabase> m_tdb;
    // Handle opened from m_tdb. cleanup clears it before db::closeConnection and before m_tdb is
    // reset, so no handle outlives its database.
    QSqlDatabase m_db;
    // Fakes for messages and the printer. Any answer a test queues but the window never asks for
    // fails the test in cleanup.
    std::unique_ptr<fakes::ScopedFakes> m_fakes;

    // Sets up one maker (TVN), one kit type (code 1) and two chart rows for the same model. Their
    // kit numbers, 1234567 and 12345678, share a prefix, so a search that matched kit numbers by
    // prefix would wrongly join them. Part PN-B is in both kits.
    void addKitTables()
    {
        namespace b = db::vktbrand;
        namespace c = db::vktchart;
        namespace t = db::vkttypes;
        namespace k = db::vktcontents;
        // The key table gets a single row holding the scrambled check text from Encoder. The
        // search test writes it before calling GetEncodeRate.
        db::insertRows(m_db, db::vktkey::table, {db::vktkey::Key}, {{scr(Encoder::kitCheckText())}});
        db::insertRows(m_db, b::table, {b::Code, b::Brand_Name}, {{scr("TVN"), scr("Torvan")}});
        // VktCode 1 links this type to both chart rows. The test expects "Brake Kit" in sheet
        // column 4 and in the description "FG20-30 Brake Kit".
        db::insertRows(m_db, t::table, {t::VktCode, t::VktType}, {{1, scr("Brake Kit")}});
        db::insertRows(m_db, c::table, {c::MFR, c::Model, c::VktCode, c::Series, c::Type, c::Kit_No, c::Comments},
                       {{scr("TVN"), scr("FG20-30"), 1, "S1", "Drum", "1234567", ""},
                        {scr("TVN"), scr("FG20-30"), 1, "S2", "Disc", "12345678", ""}});
        // Kit 1234567 holds A and B; kit 12345678 holds B and C.
        db::insertRows(m_db, k::table, {k::Kit_Number, k::Part_No, k::Description, k::Qty},
                       {{1234567, scr("PN-A"), "Shoe set", 1}, {1234567, scr("PN-B"), "Return spring", 4},
                        {12345678, scr("PN-B"), "Return spring", 4}, {12345678, scr("PN-C"), "Adjuster", 1}});
    }

private slots:
    // Runs once for the whole case. The home is set to m_home, which lives as long as the test
    // object. The windows are registered so XwWindows::show can create frmNbrSearch and frmVKT.
    void initTestCase()
    {
        qt::useOwnHome(m_home);
        platform::setProgramTitle("Xwplus");
        LookupWindows::registerWindows();
    }

    void init()
    {
        // Settings are cleared each time, so a "pn" value saved by contentsShownAndPrinted cannot
        // reach a later test.
        qt::clearSettings();
        m_tdb.emplace();
        m_db = m_tdb->open();
        m_fakes = std::make_unique<fakes::ScopedFakes>();
        // Resets the Xwdeclr globals, such as the AccountNumber set by
        // gridEnteredAfterASearchChoosesItsKit.
        Xwdeclr::reset();
    }

    void cleanup()
    {
        // Windows are unloaded first, while the database and the fakes they were opened with still
        // exist.
        for (const XwWindows::Window window : XwWindows::loadedWindows())
            XwWindows::unload(window);
        qt::settle();
        // A queued answer left unused means the window asked fewer questions than the test
        // expected.
        QCOMPARE(m_fakes->messages.unusedAnswers(), 0);
        m_fakes.reset();
        // The teardown order is handle, then connection, then the database itself.
        m_db = QSqlDatabase();
        db::closeConnection();
        m_tdb.reset();
    }

    void search_data()
    {
        // numbers fills txtPN[0..2] in order. kits lists the kit numbers expected in sheet column
        // 6, in row order. shown lists the message texts expected, in order.
        QTest::addColumn<QStringList>("numbers"); // the three boxes
        QTest::addColumn<QStringList>("kits");
        QTest::addColumn<QStringList>("shown");
        // PN-B is in both kits, so both are returned, with 1234567 first.
        QTest::newRow("one number in two kits") << QStringList{"PN-B", "", ""} << QStringList{"1234567", "12345678"}
                                                << QStringList{};
        // Only 1234567 holds both PN-A and PN-B. 12345678 holds PN-B but not PN-A, and it starts
        // with 1234567.
        QTest::newRow("second number: exact kit, not a longer one starting with it")
            << QStringList{"PN-A", "PN-B", ""} << QStringList{"1234567"} << QStringList{};
        QTest::newRow("only the second box: moved into the first") << QStringList{"", "PN-C", ""}
                                                                   << QStringList{"12345678"} << QStringList{};
        // Each part is found on its own, but no kit holds both, so the search shows a message
        // instead of kits.
        QTest::newRow("no kit holds both") << QStringList{"PN-A", "PN-C", ""} << QStringList{}
                                           << QStringList{"Could not locate a kit using the above listed parts"};
        // "pn-a" does not match the stored "PN-A", so part numbers are compared with their case,
        // and the message names the first box.
        QTest::newRow("other case is another part number") << QStringList{"pn-a", "", ""} << QStringList{}
                                                           << QStringList{"1st P/N was not located in the database"};
        QTest::newRow("nothing entered") << QStringList{"", "", ""} << QStringList{}
                                         << QStringList{"At least 1 part number must be entered"};
    }
    void search()
    {
        QFETCH(QStringList, numbers);
        QFETCH(QStringList, kits);
        QFETCH(QStringList, shown);
        addKitTables();
        // Called after the tables are written and before the window shows.
        lookups::GetEncodeRate(m_db);
        XwWindows::show(XwWindows::Window::frmNbrSearch);
        auto* w = qobject_cast<frmNbrSearch*>(XwWindows::loaded(XwWindows::Window::frmNbrSearch));
        QVERIFY(w);
        // setText raises no focus events, so txtPN_LostFocus is then called directly, as leaving a
        // box would. That call is what moves a lone second number into the first box.
        for (int i = 0; i < 3; ++i)
            w->txtPN[i]->setText(numbers[i]);
        w->txtPN_LostFocus();
        w->cmdSearch_Click();
        QStringList found;
        // Sheet rows and columns count from 1. Rows with an empty column 6 are skipped, so only
        // filled kit rows are compared.
        for (int r = 1; r <= w->kitSheet().rowCount(); ++r)
            if (!w->kitSheet().text(r, 6).isEmpty())
                found << w->kitSheet().text(r, 6);
        QCOMPARE(found, kits);
        QCOMPARE(m_fakes->messages.texts(), shown);
        // The first row shows the maker name and kit type unscrambled. A click on it builds the
        // description from the model plus the type.
        if (!kits.isEmpty()) {
            QCOMPARE(w->kitSheet().text(1, 1), "Torvan");
            QCOMPARE(w->kitSheet().text(1, 4), "Brake Kit");
            w->grdKits_Click(1, 1);
            QCOMPARE(w->kitDescription(), "FG20-30 Brake Kit");
        }
    }

    // The grid that a search fills takes the focus, and entering it is a click on its current
    // cell: that kit's contents and its adding are ready without a click.
    void gridEnteredAfterASearchChoosesItsKit()
    {
        addKitTables();
        lookups::GetEncodeRate(m_db);
        // A non-empty account is set before the window shows. This test expects cmdAdd to be
        // enabled once a kit is current.
        Xwdeclr::AccountNumber = "1001";
        auto* w = qobject_cast<frmNbrSearch*>(XwWindows::show(XwWindows::Window::frmNbrSearch));
        QVERIFY(w);
        QWidget* top = w->window();
        top->activateWindow();
        // The focus checks below need an active window, so the test is skipped where activation
        // does not happen.
        if (!QTest::qWaitForWindowActive(top))
            QSKIP("no window activation on this platform");
        w->txtPN[0]->setFocus();
        QTRY_VERIFY(w->txtPN[0]->hasFocus());
        // keyClicks sends real key events into the focused box, unlike the setText used in search.
        QTest::keyClicks(w->txtPN[0], "PN-B");
        // Before any kit is chosen, the contents button is disabled.
        QVERIFY(!w->cmdContents->isEnabled());
        w->cmdSearch_Click();
        // QTRY_ waits because the focus moves to the grid only after events are processed.
        QTRY_VERIFY(w->grdKits->hasFocus());
        QVERIFY(w->cmdContents->isEnabled());
        QVERIFY(w->cmdAdd->isEnabled());
        // The grid's current cell is on the first of PN-B's two kits.
        QCOMPARE(w->currentKit(), "1234567");
        QCOMPARE(w->kitDescription(), "FG20-30 Brake Kit");
        QCOMPARE(m_fakes->messages.texts(), QStringList());
    }

    // The setting "PN" (application "VKT", section "Contents", names case-blind) decides whether
    // a kit's contents show their part numbers, on screen and on paper.
    void contentsShownAndPrinted_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("pn"); // null: not stored
        QTest::addColumn<bool>("partNumbers");
        // With nothing stored, part numbers are shown.
        QTest::newRow("not stored") << "Contents" << QString() << true;
        QTest::newRow("True") << "Contents" << "True" << true;
        QTest::newRow("False") << "Contents" << "False" << false;
        // A lower-case section and lower-case "false" still turn part numbers off.
        QTest::newRow("false, section in other case") << "contents" << "false" << false;
    }
    void contentsShownAndPrinted()
    {
        QFETCH(QString, section);
        QFETCH(QString, pn);
        QFETCH(bool, partNumbers);
        addKitTables();
        // A null pn stores nothing. The key is written as lower-case "pn".
        if (!pn.isNull())
            platform::saveSetting("VKT", section, "pn", pn);
        lookups::GetEncodeRate(m_db);
        auto* w = qobject_cast<frmNbrSearch*>(XwWindows::show(XwWindows::Window::frmNbrSearch));
        QVERIFY(w);
        // Queues the kit number as the answer to the input question that cmdKitNo_Click asks.
        m_fakes->messages.answerInput("1234567");
        w->cmdKitNo_Click();
        QVERIFY(w->picContents->isVisibleTo(w));
        QCOMPARE(w->lblContents->text(), "Kit 1234567 - Kit Contents");
        const platform::Sheet& contents = w->contentsSheet();
        QCOMPARE(contents.isColumnHidden(1), !partNumbers);
        QCOMPARE(contents.columnWidth(2) > 40, !partNumbers); // the description takes the room
        QStringList rows;
        // Rows are sorted because the test does not fix their order, only their content.
        for (int r = 1; r <= contents.rowCount(); ++r)
            rows << contents.text(r, 1) + "|" + contents.text(r, 2) + "|" + contents.text(r, 3);
        rows.sort();
        QCOMPARE(rows, QStringList({"PN-A|Shoe set|1", "PN-B|Return spring|4"}));

        QTemporaryDir dir;
        // Prints to a PDF in a temporary directory. The fake printer is put back right after
        // cmdPrint_Click, so later code never reaches a canvas that is going out of scope.
        platform::PrintSetup setup;
        setup.outputFile = dir.filePath("contents.pdf");
        platform::PrinterCanvas paper(setup);
        platform::setPrinter(&paper);
        w->cmdPrint_Click();
        platform::setPrinter(&m_fakes->printer);
        // -layout keeps each row on one line. So "Shoe set +1\b" matches a description followed by
        // its quantity, and \b stops "1" from matching the start of a longer number.
        const QString page = pdftext::run("pdftotext", {"-layout", setup.outputFile, "-"});
        QVERIFY2(page.contains("1234567 Contents"), qPrintable(page));
        QVERIFY2(page.contains(QRegularExpression("Shoe set +1\\b")), qPrintable(page));
        QVERIFY2(page.contains(QRegularExpression("Return spring +4\\b")), qPrintable(page));
        QCOMPARE(page.contains("PN-A"), partNumbers);
        QCOMPARE(page.contains("Part #"), partNumbers);
        // Printing closes the contents panel and leaves the exit button with its usual text.
        QVERIFY(!w->picContents->isVisibleTo(w)); // printing ends as Return does
        QCOMPARE(w->cmdExit->text(), "E&XIT");
    }

    // "Search by Part Number" in the kit lookup hands on the word of the job window that opened
    // it: a kit found here goes to that window.
    void theKitLookupHandsOnWhoAsked()
    {
        addKitTables();
        lookups::GetEncodeRate(m_db);
        auto* kits = qobject_cast<frmVKT*>(XwWindows::show(XwWindows::Window::frmVKT));
        QVERIFY(kits);
        // The word is set on frmVKT. Clicking its part-number button opens frmNbrSearch, which
        // must carry the same word.
        kits->setSourceForm("CustmJob");
        kits->cmdPNsearch->click();
        auto* w = qobject_cast<frmNbrSearch*>(XwWindows::loaded(XwWindows::Window::frmNbrSearch));
        QVERIFY(w);
        QCOMPARE(w->txtSourceForm->text(), "CustmJob");
    }

    // "Kit #" asked from the first part-number box: the focus comes back to that box when the
    // question closes, which is no entering of it; the contents stay. Tab into it clears them.
    void contentsStayWhenTheFocusComesBack()
    {
        addKitTables();
        lookups::GetEncodeRate(m_db);
        auto* w = qobject_cast<frmNbrSearch*>(XwWindows::show(XwWindows::Window::frmNbrSearch));
        QVERIFY(w);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // The box is entered with TabFocusReason before the kit number is asked for.
        w->txtPN[0]->setFocus(Qt::TabFocusReason);
        m_fakes->messages.answerInput("1234567");
        w->cmdKitNo_Click();
        // What a closing dialog does: the focus leaves the window and comes back to the box.
        w->cmdKitNo->setFocus(Qt::OtherFocusReason);
        w->txtPN[0]->setFocus(Qt::OtherFocusReason);
        QVERIFY(w->picContents->isVisibleTo(w));
        // Backtab, like Tab, counts as entering the box, so this time the contents panel closes.
        w->cmdKitNo->setFocus(Qt::TabFocusReason);
        w->txtPN[0]->setFocus(Qt::BacktabFocusReason);
        QVERIFY(!w->picContents->isVisibleTo(w));
    }
};

XW_TEST_MAIN(tst_frmNbrSearch, true)
#include "tst_frmNbrSearch.moc"
