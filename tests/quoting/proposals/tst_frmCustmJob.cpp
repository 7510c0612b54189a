// The custom-job library on a real database: the editor's add, change and delete under the row
// version, its checks, picks into its grid, a save that fails half-way, and the re-pricing of
// the whole library from the price list and the dealer's line items.
#include "../QuotingFixture.h"
#include "ProposalFixture.h"

#include "JobPicks.h"
#include "PartHandOff.h"
#include "ProposalWindows.h"
#include "db/CustJobIndexTable.h"
#include "db/CustomJobTable.h"
#include "db/DealerLineItemsTable.h"
#include "db/PriceOEMTable.h"
#include "db/StoredProcedures.h"
#include "fakes/ScopedFakes.h"
#include "frmCJupdate.h"
#include "frmCustmJob.h"
#include "platform/ProgramTitle.h"
#include "platform/SheetView.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace c = db::custjobindex;
namespace cj = db::customjob;
using platform::Answer;


// Each test gets a fresh database and fake message boxes from init(). The helpers below seed the
// library directly through SQL and read it back the same way, so the assertions check what the
// windows stored, not only what they display.
class tst_frmCustmJob : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    // Replaced in init() and reset last in cleanup(), after the "second" connection that some
    // tests open on it has been closed.
    std::unique_ptr<pf::Database> m_db;
    // Records each message box shown and hands out answers the tests queue in advance.
    std::unique_ptr<fakes::ScopedFakes> m_fakes;

    // Dereferences m_fakes, so it is usable only between init() and the reset in cleanup().
    fakes::FakeMessageBoxes& messages() { return m_fakes->messages; }
    const QSqlDatabase& conn() { return m_db->conn(); }

    // Creates a library job through the same insert procedure, then writes its parts. Returns the
    // new job number, read as an int from the procedure's key.
    int addJob(const QString& title, const QList<QVariantList>& parts, const QString& longDesc = {})
    {
        const auto made = db::StoredProcedures::call(conn(), "kv_CustJobIndex_INSERT",
                                                     {{c::JobDescrip, title}, {c::JobLongDesc, longDesc}});
        const int number = made.key.toInt();
        QList<QVariantList> rows;
        // Each part list runs Mfr, PartNum, Descrip, Qty, Price. The job number goes in front so
        // the values line up with the column list of the insert below.
        for (QVariantList p : parts)
            rows << (QVariantList{number} + p);
        db::insertRows(conn(), cj::table, {cj::JobNum, cj::Mfr, cj::PartNum, cj::Descrip, cj::Qty, cj::Price}, rows);
        return number;
    }

    // The job's parts as "Mfr|PartNum|Descrip|Qty|Price".
    QStringList storedParts(int number)
    {
        const db::RecordSet rs = db::select(
            conn(), db::sqlText(conn(), "SELECT {Mfr}, {PartNum}, {Descrip}, {Qty}, {Price} FROM {CustomJob} WHERE {JobNum} = ?"),
            {number});
        QStringList out;
        // Qty and Price pass through QString::number, so 45.50 reads "45.5" and 2.0 reads "2". The
        // expected strings in the tests are written in that form.
        for (int r = 0; r < rs.rowCount(); ++r)
            out << QStringList{rs.value(r, cj::Mfr).toString(), rs.value(r, cj::PartNum).toString(),
                               rs.value(r, cj::Descrip).toString(), QString::number(rs.value(r, cj::Qty).toDouble()),
                               QString::number(rs.value(r, cj::Price).toDouble())}
                       .join('|');
        return out;
    }

    // Library titles in job-number order. Tests use this to see whether a save added, renamed or
    // left a job.
    QStringList titles()
    {
        const db::RecordSet rs =
            db::select(conn(), db::sqlText(conn(), "SELECT {JobDescrip} FROM {CustJobIndex} ORDER BY {JobNum}"));
        QStringList out;
        for (int r = 0; r < rs.rowCount(); ++r)
            out << rs.value(r, c::JobDescrip).toString();
        return out;
    }

    frmCustmJob& openEditor()
    {
        // qFatal stops the run at once, since every later step would use the window.
        auto* w = qobject_cast<frmCustmJob*>(XwWindows::load(XwWindows::Window::frmCustmJob));
        if (!w)
            qFatal("no editor");
        return *w;
    }

    // Opens the editor, lists the library and emits a click on the exactly matching title. The
    // whole run stops if that title is not listed.
    frmCustmJob& loadJob(const QString& title)
    {
        frmCustmJob& w = openEditor();
        w.mnuLoad->trigger();
        const auto found = w.lstCustJobs->findItems(title, Qt::MatchExactly);
        if (found.isEmpty())
            qFatal("job not listed");
        emit w.lstCustJobs->itemClicked(found.first());
        return w;
    }

    // Grid rows and columns are numbered from 1, and cells[0] lands in column 1.
    static void setRow(frmCustmJob& w, int row, const QStringList& cells)
    {
        for (int col = 0; col < cells.size(); ++col)
            w.F1Book1->sheet().setText(row, col + 1, cells[col]);
    }

    // Reads columns 1 through cols of one row as displayed, so prices come back in grid format,
    // such as "45.50".
    static QStringList gridRow(const platform::SheetView* grid, int row, int cols)
    {
        QStringList out;
        for (int col = 1; col <= cols; ++col)
            out << grid->sheet().text(row, col);
        return out;
    }

    frmCJupdate& openRepricing()
    {
        auto* w = qobject_cast<frmCJupdate*>(XwWindows::load(XwWindows::Window::frmCJupdate));
        if (!w)
            qFatal("no re-pricing window");
        return *w;
    }

    // Seeds the maker's price list. Re-pricing tests pass part numbers already padded with zeros,
    // such as "0001234".
    void addPrice(const QString& mfr, const QString& partNo, double price)
    {
        namespace p = db::priceoem;
        db::insertRows(conn(), p::table, {p::Mfr, p::PartNo, p::Price}, {{mfr, partNo, price}});
    }

    // Seeds a dealer line item. Its description is always "Own part", which no test reads.
    void addDealerItem(const QString& mfr, const QString& partNo, double price)
    {
        namespace d = db::dealerlineitems;
        db::insertRows(conn(), d::table, {d::Mfr, d::PartNum, d::Descrip, d::Price}, {{mfr, partNo, "Own part", price}});
    }

private slots:
    void initTestCase()
    {
        // The temporary directory is a member, so the run keeps its own home for the whole class.
        qt::useOwnHome(m_home);
        platform::setProgramTitle("Xwplus");
        proposals::registerWindows();
    }

    // A fresh database and fakes per test, so no job or queued answer carries over from one test
    // to the next.
    void init()
    {
        m_db = std::make_unique<pf::Database>();
        m_fakes = std::make_unique<fakes::ScopedFakes>();
        Xwdeclr::reset();
        // The markup that re-pricing applies to list prices. For example, a list price of 10
        // becomes 12.50.
        Xwdeclr::MarkUpFactor = 1.25;
    }

    void cleanup()
    {
        // Every window a test loaded is unloaded before its database goes away. settle() then lets
        // pending events run.
        for (const XwWindows::Window window : XwWindows::loadedWindows())
            XwWindows::unload(window);
        qt::settle();
        // Each answer a test queued must have been used by a box. A prompt the code no longer
        // shows therefore fails the test.
        QCOMPARE(messages().unusedAnswers(), 0);
        m_fakes.reset();
        // The connection that tests open under this name to play another workstation.
        db::closeConnection("second");
        m_db.reset();
    }

    // ---- The editor ------------------------------------------------------------------------------

    void aNewJobIsSavedThenUpdated()
    {
        frmCustmJob& w = openEditor();
        QCOMPARE(w.windowTitle(), " Custom Job Editor ");
        QCOMPARE(w.jobNumber(), 0);
        QVERIFY(w.cmdVKT->isEnabled());
        QVERIFY(!w.mnuDelete->isEnabled());
        // On opening, the editor registers itself as the receiver of parts picked for a custom
        // job.
        QCOMPARE(PartHandOff::receiver(PartHandOff::CustmJob), static_cast<PickedPartReceiver*>(&w));
        w.txtJobName->setText("  Brake reline ");
        w.txtLongDesc->setPlainText("Reline the brakes.\nAdjust.");
        // Blanks around titles and part cells are trimmed on save, so " TVN " is stored as "TVN".
        setRow(w, 1, {" TVN ", " B-1 ", " Brake shoe ", "2", "45.50"});
        // This row has no manufacturer, and the expected stored parts below contain no such row.
        setRow(w, 2, {"", "NO-MFR", "Not stored", "1", "1"});
        // Cells are cut to their stored widths. "DLRX" is kept as "DLR", and the 20-letter part
        // number as its first 16 letters. "$1,234.50" is stored as 1234.5.
        setRow(w, 3, {"DLRX", "ABCDEFGHIJKLMNOPQRST", "Long number", "1", "$1,234.50"});
        w.mnuSave->trigger();
        QCOMPARE(messages().texts(), QStringList{"Custom Job data saved"});
        const int number = w.jobNumber();
        QVERIFY(number > 0);
        QCOMPARE(titles(), QStringList{"Brake reline"});
        QCOMPARE(db::scalar(conn(), db::sqlText(conn(), "SELECT {JobLongDesc} FROM {CustJobIndex}")).toString(),
                 "Reline the brakes.\nAdjust.");
        QCOMPARE(storedParts(number),
                 QStringList({"TVN|B-1|Brake shoe|2|45.5", "DLR|ABCDEFGHIJKLMNOP|Long number|1|1234.5"}));
        QVERIFY(w.mnuDelete->isEnabled());

        // Saving again changes the same job.
        w.txtJobName->setText("Brake service");
        setRow(w, 1, {"TVN", "B-1", "Brake shoe", "4", "45.50"});
        w.mnuSave->trigger();
        // The second save keeps the number from the first save, so it updates the job rather than
        // adding one.
        QCOMPARE(w.jobNumber(), number);
        QCOMPARE(titles(), QStringList{"Brake service"});
        QCOMPARE(storedParts(number).first(), "TVN|B-1|Brake shoe|4|45.5");
    }

    // Each row puts one bad value into an otherwise valid form. "both" shows that one save reports
    // both checks in turn. A blank title is refused even though "1,234.50" is a valid price.
    void numbersAndTitleAreChecked_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("letter in the quantity") << "Job" << "2a" << "1.00" << QStringList{"Qty Column must be numeric"};
        QTest::newRow("letter in the price") << "Job" << "2" << "ten" << QStringList{"Price Column must be numeric"};
        QTest::newRow("both") << "Job" << "x" << "y"
                              << QStringList({"Qty Column must be numeric", "Price Column must be numeric"});
        QTest::newRow("blank title") << "   " << "2" << "1,234.50" << QStringList{"Custom Job must have a descriptive name"};
    }
    void numbersAndTitleAreChecked()
    {
        QFETCH(QString, title);
        QFETCH(QString, qty);
        QFETCH(QString, price);
        QFETCH(QStringList, texts);
        frmCustmJob& w = openEditor();
        w.txtJobName->setText(title);
        setRow(w, 1, {"TVN", "B-1", "Brake shoe", qty, price});
        w.mnuSave->trigger();
        QCOMPARE(messages().texts(), texts);
        // After any refused save, no job exists and the editor still has no number.
        QCOMPARE(titles(), QStringList());
        QCOMPARE(w.jobNumber(), 0);
    }

    // Quantities and prices typed into the grid are read as the job windows read them: a comma
    // that groups no thousands is refused, not stored as a number ten times as large.
    void typedNumbersAreReadAsTheJobWindowsReadThem_data()
    {
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("decimal comma in the quantity") << "1,5" << "45.50" << QStringList{"Qty Column must be numeric"}
                                                       << QStringList();
        QTest::newRow("decimal comma in the price") << "2" << "45,50" << QStringList{"Price Column must be numeric"}
                                                    << QStringList();
        QTest::newRow("thousands") << "1,000" << "$1,234.50" << QStringList{"Custom Job data saved"}
                                   << QStringList{"TVN|B-1|Brake shoe|1000|1234.5"};
    }
    void typedNumbersAreReadAsTheJobWindowsReadThem()
    {
        QFETCH(QString, qty);
        QFETCH(QString, price);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, stored);
        frmCustmJob& w = openEditor();
        // The window is shown and active before keys are typed into its cells.
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.txtJobName->setText("Brake reline");
        setRow(w, 1, {"TVN", "B-1", "Brake shoe"});
        pf::typeIntoCell(w.F1Book1, 1, 4, qty);
        pf::typeIntoCell(w.F1Book1, 1, 5, price);
        // The typed text is displayed as typed; the refusal comes only from the save.
        QCOMPARE(gridRow(w.F1Book1, 1, 5), QStringList({"TVN", "B-1", "Brake shoe", qty, price}));
        w.mnuSave->trigger();
        QCOMPARE(messages().texts(), texts);
        // After a refused save jobNumber() is 0, and storedParts(0) is then expected to be empty.
        // The "thousands" row shows "1,000" read as 1000.
        QCOMPARE(storedParts(w.jobNumber()), stored);
    }

    void theTitleIsTidiedOnLeaving()
    {
        frmCustmJob& w = openEditor();
        w.txtJobName->setText("HYDRAULIC PUMP");
        // Emitted directly, as leaving the field would. "HYDRAULIC PUMP" becomes "Hydraulic Pump".
        emit w.txtJobName->editingFinished();
        QCOMPARE(w.txtJobName->text(), "Hydraulic Pump");
    }

    // Down and Enter in the library list choose a job as a click does.
    void choosingAJobFromTheKeyboard()
    {
        // Mast rebuild is created first, yet the list is ordered by title. Brake reline is
        // therefore row 0 and Mast rebuild row 1.
        addJob("Mast rebuild", {});
        const int brake = addJob("Brake reline", {{"TVN", "B-1", "Brake shoe", 2, 45.5}});
        frmCustmJob& w = openEditor();
        w.show();
        w.mnuLoad->trigger();
        QVERIFY(!w.lstCustJobs->isHidden());
        w.lstCustJobs->setFocus();
        // Starting on row 1, Up moves to row 0 and Return chooses it, so the editor must end on
        // the brake job.
        w.lstCustJobs->setCurrentRow(1);
        QTest::keyClick(w.lstCustJobs, Qt::Key_Up);
        QTest::keyClick(w.lstCustJobs, Qt::Key_Return);
        QCOMPARE(w.jobNumber(), brake);
        QVERIFY(w.lstCustJobs->isHidden());
        QCOMPARE(w.txtJobName->text(), "Brake reline");
    }

    void loadingListsTheLibraryByTitle()
    {
        frmCustmJob& w = openEditor();
        w.mnuLoad->trigger();
        // With an empty library the list stays hidden and a message says so.
        QCOMPARE(messages().texts(), QStringList{"No Custom Jobs listed in database"});
        QVERIFY(w.lstCustJobs->isHidden());

        addJob("Mast rebuild", {});
        // Parts are stored with stray blanks. On loading, manufacturer and part number come back
        // trimmed, but the description keeps its trailing blank, as the grid check below shows.
        const int brake = addJob("Brake reline", {{" TVN", "B-1  ", "Brake shoe ", 2.5, 45.5}, {"DLR", "X", "Cleaner", 1, 4}},
                                 "Long text");
        w.mnuLoad->trigger();
        QVERIFY(!w.lstCustJobs->isHidden());
        QCOMPARE(w.lstCustJobs->count(), 2);
        QCOMPARE(w.lstCustJobs->item(0)->text(), "Brake reline");
        // The dealer-item button stays disabled until a job is chosen.
        QVERIFY(!w.cmdDlrItem->isEnabled());

        // The cover-letter view is opened before choosing, so the test can see that choosing a job
        // returns to the parts grid.
        w.cmdCvrLtr->click();
        QVERIFY(w.longDescriptionShown());
        emit w.lstCustJobs->itemClicked(w.lstCustJobs->item(0));
        QCOMPARE(w.jobNumber(), brake);
        QVERIFY(w.lstCustJobs->isHidden());
        QVERIFY(!w.longDescriptionShown());
        QCOMPARE(w.cmdCvrLtr->text(), "&Cover Letter");
        QCOMPARE(w.txtJobName->text(), "Brake reline");
        QCOMPARE(w.txtLongDesc->toPlainText(), "Long text");
        // A quantity of 2.5 keeps its decimal while prices show two places. Row 3 is blank because
        // the job has only two parts.
        QCOMPARE(gridRow(w.F1Book1, 1, 5), QStringList({"TVN", "B-1", "Brake shoe ", "2.5", "45.50"}));
        QCOMPARE(gridRow(w.F1Book1, 2, 5), QStringList({"DLR", "X", "Cleaner", "1", "4.00"}));
        QCOMPARE(gridRow(w.F1Book1, 3, 5), QStringList({"", "", "", "", ""}));
        QVERIFY(w.cmdDlrItem->isEnabled());
        QVERIFY(w.mnuDelete->isEnabled());
    }

    void aLongJobGrowsTheGrid()
    {
        QList<QVariantList> parts;
        // 120 parts. The last must appear in grid row 120, and a save must write all of them back.
        for (int i = 1; i <= 120; ++i)
            parts << QVariantList{"TVN", "P" + QString::number(i), "Part", 1, 1};
        const int number = addJob("Overhaul", parts);
        frmCustmJob& w = loadJob("Overhaul");
        QCOMPARE(w.F1Book1->sheet().text(120, 2), "P120");
        w.mnuSave->trigger();
        QCOMPARE(storedParts(number).size(), 120);
    }

    // Each lookup the editor opens is told the editor's word, so that its pick comes back here.
    void lookupsAreToldWhoAsked_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<XwWindows::Window>("lookup");
        QTest::newRow("part search") << "cmdPartSearch" << XwWindows::Window::frmOEMparts;
        QTest::newRow("kits") << "cmdVKT" << XwWindows::Window::frmVKT;
        QTest::newRow("reman") << "cmdReman" << XwWindows::Window::frmReman;
    }
    void lookupsAreToldWhoAsked()
    {
        QFETCH(QString, button);
        QFETCH(XwWindows::Window, lookup);
        // Replaces the lookup window with one that records the source form it was given. The test
        // can then read what the editor passed without opening the real lookup.
        qt::StandIns standIns;
        standIns.add(lookup);
        frmCustmJob& w = openEditor();
        // Buttons are found by object name, so the data rows must use the names the editor's
        // widgets carry.
        w.findChild<QPushButton*>(button)->click();
        auto* shown = qobject_cast<qt::StandIn*>(XwWindows::loaded(lookup));
        QVERIFY(shown);
        QCOMPARE(shown->sourceForm, PartHandOff::CustmJob);
    }

    void theCoverLetterViewTakesThePartButtonsAway()
    {
        frmCustmJob& w = openEditor();
        // In the cover-letter view the grid is hidden and each part button is disabled. The
        // button's caption names the view it would switch to.
        w.cmdCvrLtr->click();
        QCOMPARE(w.cmdCvrLtr->text(), "&Parts Grid");
        QVERIFY(w.F1Book1->isHidden());
        for (QPushButton* b : {w.cmdDlrItem, w.cmdPartSearch, w.cmdVKT, w.cmdReman})
            QVERIFY(!b->isEnabled());
        w.cmdCvrLtr->click();
        QCOMPARE(w.cmdCvrLtr->text(), "&Cover Letter");
        // Switching back enables the part buttons again; cmdReman is checked as one of them.
        QVERIFY(w.cmdReman->isEnabled());
    }

    // A job changed on another workstation since it was loaded is neither saved over nor deleted.
    void anotherWorkstationsChangeWins_data()
    {
        QTest::addColumn<bool>("deleting");
        QTest::newRow("save") << false;
        QTest::newRow("delete") << true;
    }
    void anotherWorkstationsChangeWins()
    {
        QFETCH(bool, deleting);
        const int number = addJob("Brake reline", {{"TVN", "B-1", "Brake shoe", 2, 45.5}});
        frmCustmJob& w = loadJob("Brake reline");
        // A second connection plays the other workstation. Renaming the job through it changes the
        // row after the editor loaded it.
        const QSqlDatabase other = m_db->test().open("second");
        db::exec(other, db::sqlText(other, "UPDATE {CustJobIndex} SET {JobDescrip} = ? WHERE {JobNum} = ?"),
                 {"Brake job", number});
        w.txtJobName->setText("Mine");
        setRow(w, 1, {"TVN", "B-2", "Other shoe", "1", "1"});
        // The message waits with nothing held: the other workstation writes again at once.
        qint64 waited = -1;
        // Runs while the failure message is on screen. A further write from the other connection
        // must finish in under two seconds, which shows the editor holds no lock on the row while
        // the message waits.
        messages().whileShown([&](const fakes::FakeMessageBoxes::Box&) {
            QElapsedTimer clock;
            clock.start();
            db::exec(other, db::sqlText(other, "UPDATE {CustJobIndex} SET {JobDescrip} = ? WHERE {JobNum} = ?"), {"Brake job", number});
            waited = clock.elapsed();
        });
        deleting ? w.mnuDelete->trigger() : w.mnuSave->trigger();
        // waited stays -1 if no box was shown, so this also fails when the message never appears.
        QVERIFY2(waited >= 0 && waited < 2000, qPrintable(QString::number(waited)));
        QCOMPARE(messages().count(), 1);
        QCOMPARE(messages().last().text, "The record may have been changed or deleted by another user.");
        QCOMPARE(messages().last().title, deleting ? "Delete Failed" : "Save Failed");
        QCOMPARE(messages().last().icon, platform::Icon::Exclamation);
        // Neither the title nor the parts were overwritten or removed; the other workstation's
        // title stands.
        QCOMPARE(titles(), QStringList{"Brake job"});
        QCOMPARE(storedParts(number), QStringList{"TVN|B-1|Brake shoe|2|45.5"});
        // A refused delete still clears the editor, leaving no job loaded.
        if (deleting) {
            QCOMPARE(w.jobNumber(), 0);
            QVERIFY(w.txtJobName->text().isEmpty());
        }
    }

    // A save that meets the job's row held by another workstation gives up within the bounded
    // wait with the busy message; the editor keeps what was typed, and the next save stores it.
    void aSaveThatMeetsAHeldRowSaysSo()
    {
        const int number = addJob("Brake reline", {{"TVN", "B-1", "Brake shoe", 2, 45.5}});
        frmCustmJob& w = loadJob("Brake reline");
        const QSqlDatabase other = m_db->test().open("second");
        {
            // The open transaction on the other connection keeps the index row locked until this
            // block ends.
            db::Transaction held(other);
            db::exec(other, db::sqlText(other, "UPDATE {CustJobIndex} SET {JobLongDesc} = ? WHERE {JobNum} = ?"), {"Held", number});
            w.txtJobName->setText("Mine");
            setRow(w, 1, {"TVN", "B-2", "Other shoe", "1", "1"});
            QElapsedTimer clock;
            clock.start();
            w.mnuSave->trigger();
            // The save must give up by itself within 25 seconds rather than wait for the lock to
            // be released.
            QVERIFY2(clock.elapsed() < 25000, qPrintable(QString::number(clock.elapsed())));
            QCOMPARE(messages().texts(),
                     QStringList{"Another workstation is busy with these records, and nothing was saved. Try again in a moment."});
            // What was typed stays in the editor, so it can be saved once the lock is gone.
            QCOMPARE(w.txtJobName->text(), "Mine");
            QCOMPARE(w.F1Book1->sheet().text(1, 2), "B-2");
        }
        // The held transaction ended with the block, so this save meets no lock and must succeed
        // with the same input.
        messages().clear();
        w.mnuSave->trigger();
        QCOMPARE(messages().texts(), QStringList{"Custom Job data saved"});
        QCOMPARE(titles(), QStringList{"Mine"});
        QCOMPARE(storedParts(number), QStringList{"TVN|B-2|Other shoe|1|1"});
    }

    void deletingAJobTakesItsParts()
    {
        const int keep = addJob("Mast rebuild", {{"TVN", "M-1", "Seal", 1, 9}});
        const int gone = addJob("Brake reline", {{"TVN", "B-1", "Brake shoe", 2, 45.5}});
        frmCustmJob& w = loadJob("Brake reline");
        // A delete shows no confirmation and no result message.
        w.mnuDelete->trigger();
        QCOMPARE(messages().count(), 0);
        QCOMPARE(titles(), QStringList{"Mast rebuild"});
        QCOMPARE(storedParts(gone), QStringList());
        // Only the chosen job's parts go; the other job's part stays.
        QCOMPARE(storedParts(keep).size(), 1);
        QCOMPARE(w.jobNumber(), 0);
        QVERIFY(w.txtJobName->text().isEmpty());
        QVERIFY(w.F1Book1->sheet().text(1, 2).isEmpty());
        QVERIFY(!w.mnuDelete->isEnabled());
        // After a delete the kits button is disabled, unlike in a freshly opened editor, where it
        // is enabled.
        QVERIFY(!w.cmdVKT->isEnabled());
    }

    void clearingMakesTheNextSaveANewJob()
    {
        const int first = addJob("Brake reline", {{"TVN", "B-1", "Brake shoe", 2, 45.5}}, "Old text");
        frmCustmJob& w = loadJob("Brake reline");
        // Clearing forgets the loaded job number, so the next save inserts a new job instead of
        // overwriting the old one.
        w.mnuClear->trigger();
        QVERIFY(w.txtLongDesc->toPlainText().isEmpty());
        QVERIFY(!w.mnuDelete->isEnabled());
        w.txtJobName->setText("Brake check");
        setRow(w, 1, {"TVN", "C-1", "Gauge", "1", "3"});
        w.mnuSave->trigger();
        QVERIFY(w.jobNumber() != first);
        QCOMPARE(titles(), QStringList({"Brake reline", "Brake check"}));
        QCOMPARE(storedParts(first), QStringList{"TVN|B-1|Brake shoe|2|45.5"});
        QCOMPARE(storedParts(w.jobNumber()), QStringList{"TVN|C-1|Gauge|1|3"});
    }

    // A save that fails on its way leaves the job as it was: title, old parts and number.
    void aFailedSaveLeavesTheJobWhole_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::newRow("loaded job") << true;
        QTest::newRow("new job") << false;
    }
    void aFailedSaveLeavesTheJobWhole()
    {
        QFETCH(bool, existing);
        const int number = addJob("Brake reline", {{"TVN", "B-1", "Brake shoe", 2, 45.5}, {"TVN", "B-2", "Spring", 1, 3}});
        // From here on the database refuses any CustomJob row whose PartNum is "BAD", so the save
        // fails part way through writing parts.
        pf::refuseRowsWith(conn(), "CustomJob", "PartNum", "BAD");
        frmCustmJob& w = existing ? loadJob("Brake reline") : openEditor();
        w.txtJobName->setText("Brake reline, new");
        setRow(w, 1, {"TVN", "B-1", "Brake shoe", "3", "45.50"});
        setRow(w, 2, {"TVN", "BAD", "Refused", "1", "1"});
        // Row 1 is a valid change, so the failure comes after some writing has begun. All of it
        // must be rolled back.
        w.mnuSave->trigger();
        QCOMPARE(messages().count(), 1);
        QVERIFY2(messages().last().text.contains("row refused"), qPrintable(messages().last().text));
        QCOMPARE(titles(), QStringList{"Brake reline"});
        QCOMPARE(storedParts(number), QStringList({"TVN|B-1|Brake shoe|2|45.5", "TVN|B-2|Spring|1|3"}));
        // A new job keeps number 0 after the failure, so no index row remains from the half-done
        // save.
        QCOMPARE(w.jobNumber(), existing ? number : 0);

        // Once the refused part is gone the same save goes through.
        setRow(w, 2, {"TVN", "B-3", "Pin", "1", "1"});
        w.mnuSave->trigger();
        QCOMPARE(messages().last().text, "Custom Job data saved");
        QCOMPARE(storedParts(w.jobNumber()).size(), 2);
        // The retried save updates the loaded job in place, or adds exactly one job when the
        // editor started empty.
        QCOMPARE(titles().size(), existing ? 1 : 2);
    }

    // Picks go into the first row without a part number; the last row is never filled by one.
    void picksFillTheEditorsGrid()
    {
        frmCustmJob& w = openEditor();
        setRow(w, 1, {"TVN", "A-1", "Typed", "1", "1"});
        // Row 2 has a description but no part number, so a pick may fill it.
        setRow(w, 2, {"TVN", "", "No number yet", "1", "1"});
        // handOver takes the pick from this shared value.
        Xwdeclr::PickedPart = {"RMN", "R-77", "Reman pump", 1, 1234.5};
        QVERIFY(JobPicks::handOver(PartHandOff::CustmJob));
        // The picked price is shown with thousands grouping and two places.
        QCOMPARE(gridRow(w.F1Book1, 2, 5), QStringList({"RMN", "R-77", "Reman pump", "1", "1,234.50"}));
        // Gives every row from 3 to the one before last a part number, leaving only the last row
        // empty. The next pick must still be refused.
        for (int r = 3; r < w.RowCount(); ++r)
            w.F1Book1->sheet().setText(r, 2, "P");
        QVERIFY(!JobPicks::handOver(PartHandOff::CustmJob));
        QCOMPARE(messages().texts(), QStringList{"Can not add additional parts to this proposal"});
        // The refused pick left the last row untouched.
        QVERIFY(w.F1Book1->sheet().text(w.RowCount(), 2).isEmpty());
    }

    void theRepricingIsAskedFor_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::newRow("OK") << Answer::Ok;
        QTest::newRow("Cancel") << Answer::Cancel;
    }
    void theRepricingIsAskedFor()
    {
        QFETCH(Answer, answer);
        frmCustmJob& w = openEditor();
        // The queued answer is used by the confirmation that mnuUpdate shows.
        messages().answer(answer);
        w.mnuUpdate->trigger();
        QCOMPARE(messages().last().text,
                 "Update the Custom Job Parts Prices from\nPrice OEM database and the Dealer Line Item Table?");
        QCOMPARE(messages().last().title, "Update Parts Prices");
        // Only OK opens the re-pricing window.
        QCOMPARE(bool(XwWindows::loaded(XwWindows::Window::frmCJupdate)), answer == Answer::Ok);
    }

    // ---- Re-pricing ------------------------------------------------------------------------------

    // Each part's price from the maker's list (marked up), the maker's short numbers padded with
    // zeros, or the dealer's own items (not marked up); what is not found is yellow. No proposal
    // has been started: the price factor is still unset and does not make every price 0.
    void repricingFindsEachPart()
    {
        // Still 0, because init() reset the declarations and nothing here starts a proposal. The
        // expected prices below are not multiplied by it.
        QCOMPARE(Xwdeclr::PriceFactor, 0.0);
        // The job's "1234" is found here once padded with zeros. 10 marked up by 1.25 gives 12.50.
        addPrice("TVN", "0001234", 10);
        addPrice("TVN", "0000077", 0);
        addPrice("ABC", "FREE", 0);
        addPrice("ABC", "A-1", 8);
        addDealerItem("DLR", "OIL-5", 21.75);
        addDealerItem("TVN", "TVN-LONG-NUMBER", 5);
        // Grid rows follow this part order, and each row is expected to carry this job's number in
        // the id column.
        const int job = addJob("Brake reline", {{"TVN", "1234", "Short number", 1, 1},
                                                {"ABC", "A-1", "Listed", 2, 1},
                                                {"ABC", "FREE", "Listed at 0", 1, 1},
                                                {"TVN", "77", "Padded, listed at 0", 1, 1},
                                                {"TVN", "55", "Padded, not listed", 1, 1},
                                                {"DLR", "OIL-5", "Own item", 1, 1},
                                                {"TVN", "TVN-LONG-NUMBER", "Own item of the maker", 1, 1},
                                                {"XYZ", "NONE", "Nowhere", 1, 1}});
        frmCJupdate& w = openRepricing();
        QCOMPARE(w.windowTitle(), " Custom Job Price Update ");
        QCOMPARE(messages().texts(), QStringList{"Unable to price items highlighted in yellow\nEnter a Price for these items before saving data"});
        QCOMPARE(messages().last().title, "Some Parts Not Located");
        const platform::Sheet& s = w.F1Book2->sheet();
        QCOMPARE(s.rowCount(), 8);
        QCOMPARE(s.heading(3), "Part No.");
        // Traced per row: 10×1.25 gives 12.50, and 8×1.25 gives 10.00. FREE is listed at 0, shows
        // .00 and is marked. 77, padded to 0000077, is listed at 0, shows .00 and is not marked.
        // 55 is unlisted and keeps its stored 1.00, marked. OIL-5 shows 21.75 with no markup. The
        // maker's own dealer item shows 5.00. XYZ NONE keeps 1.00, marked.
        const QStringList prices{"12.50", "10.00", ".00", ".00", "1.00", "21.75", "5.00", "1.00"};
        const QList<bool> unpriced{false, false, true, false, true, false, false, true};
        for (int r = 1; r <= 8; ++r) {
            QCOMPARE(s.text(r, frmCJupdate::PriceCol), prices[r - 1]);
            QCOMPARE(w.isUnpriced(r), unpriced[r - 1]);
            QCOMPARE(s.text(r, frmCJupdate::IdCol), QString::number(job));
        }
        QCOMPARE(s.text(1, frmCJupdate::PartCol), "1234");
        QVERIFY(!w.F1Book2->isHidden());
        // The progress label is hidden once pricing has finished.
        QVERIFY(w.lblUpdating->isHidden());

        // Once the price list has them, a second pricing clears their marks.
        addPrice("XYZ", "NONE", 2);
        // The padded form of 55, now listed at 4, so row 5 is re-priced to 5.00.
        addPrice("TVN", "0000055", 4);
        // FREE goes from 0 to 6, so its row is priced at 7.50 and loses its mark.
        db::exec(conn(), db::sqlText(conn(), "UPDATE {PriceOEM} SET {Price} = 6 WHERE {PartNo} = 'FREE'"));
        w.mnuReprice->trigger();
        // The second pricing finds every part, so no "not located" message is added to the one
        // shown on opening.
        QCOMPARE(messages().count(), 1);
        for (int r = 1; r <= 8; ++r)
            QVERIFY2(!w.isUnpriced(r), qPrintable(QString::number(r)));
        // 2 from the price list times 1.25 gives 2.50.
        QCOMPARE(s.text(8, frmCJupdate::PriceCol), "2.50");
    }

    void editModesLockWhatMayNotChange()
    {
        addJob("Brake reline", {{"TVN", "B-1", "Brake shoe", 2, 45.5}});
        addPrice("TVN", "B-1", 1);
        frmCJupdate& w = openRepricing();
        platform::Sheet& s = w.F1Book2->sheet();
        // Quantity-and-price mode is the default. In it, only columns 5 and 6 of a row are
        // editable.
        QVERIFY(w.mnuQtyPrice->isChecked());
        const QList<bool> qtyAndPrice{false, false, false, false, true, true};
        for (int col = 1; col <= 6; ++col)
            QCOMPARE(s.isEditable(1, col), qtyAndPrice[col - 1]);
        w.F1Book2->setActiveCell(1, 6);
        // Manufacturer-and-price mode unlocks columns 2 to 6, leaves column 1 locked, and moves
        // the active cell from column 6 to column 2.
        w.mnuMfrPrice->trigger();
        QVERIFY(w.mnuMfrPrice->isChecked());
        QVERIFY(!w.mnuQtyPrice->isChecked());
        QCOMPARE(w.F1Book2->activeCol(), 2);
        for (int col = 1; col <= 6; ++col)
            QCOMPARE(s.isEditable(1, col), col > 1);

        s.setText(1, 2, "tvnx");
        // Called directly, as leaving the cell would. The manufacturer is upper-cased and cut to
        // three letters.
        w.F1Book2_LeaveCell(1, 2);
        QCOMPARE(s.text(1, 2), "TVN");
        s.setText(1, 6, "1234.5");
        w.F1Book2_LeaveCell(1, 6);
        // A typed price is reformatted with grouping and two places and clears the row's unpriced
        // mark. A price that is not a number sets the mark again.
        QCOMPARE(s.text(1, 6), "1,234.50");
        QVERIFY(!w.isUnpriced(1));
        s.setText(1, 6, "ask");
        w.F1Book2_LeaveCell(1, 6);
        QVERIFY(w.isUnpriced(1));
    }

    void showJobNamesTheRowsJob()
    {
        addJob("Brake reline", {{"TVN", "B-1", "Brake shoe", 1, 1}, {"TVN", "B-2", "Spring", 1, 1}});
        const int mast = addJob("Mast rebuild", {{"TVN", "M-1", "Seal", 1, 1}});
        addPrice("TVN", "B-1", 1);
        addPrice("TVN", "B-2", 1);
        addPrice("TVN", "M-1", 1);
        frmCJupdate& w = openRepricing();
        // Show Job stays disabled until a cell is clicked.
        QVERIFY(!w.mnuShowJob->isEnabled());
        // Rows follow job order, so the mast job's one part is row 3, after the brake job's two.
        // Column 1 holds the job number.
        QCOMPARE(w.F1Book2->sheet().text(3, 1), QString::number(mast));
        w.F1Book2->setActiveCell(3, 4);
        // The click is emitted for the active cell, so Show Job refers to that row.
        emit w.F1Book2->clicked(w.F1Book2->currentIndex());
        QVERIFY(w.mnuShowJob->isEnabled());
        w.mnuShowJob->trigger();
        QCOMPARE(messages().texts(), QStringList{"Selected part belongs to job:\n\nMast rebuild"});
    }

    void savingChangesRewritesTheLibrary()
    {
        const int brake = addJob("Brake reline", {{"TVN", "1234", "Brake shoe", 2, 1}});
        const int mast = addJob("Mast rebuild", {{"ABC", "M-1", "Seal", 1, 9}});
        addPrice("TVN", "0001234", 10);
        frmCJupdate& w = openRepricing();
        // Opening prices the library, and the mast part has no list price. The message list is
        // emptied so the save's own messages can be counted.
        messages().clear();
        w.F1Book2->sheet().setText(1, 5, "3");
        // Row 1's quantity becomes 3. The save writes it with the re-priced 12.5, while the mast
        // part keeps its stored price of 9.
        QVERIFY(w.mnuSaveChanges_Click());
        QCOMPARE(storedParts(brake), QStringList{"TVN|1234|Brake shoe|3|12.5"});
        QCOMPARE(storedParts(mast), QStringList{"ABC|M-1|Seal|1|9"});
        // A successful save of changes shows no message.
        QCOMPARE(messages().count(), 0);
    }

    void aFailedSaveOfChangesRestoresTheLibrary()
    {
        const int brake = addJob("Brake reline", {{"TVN", "1234", "Brake shoe", 2, 1}, {"TVN", "BAD", "Pin", 1, 1}});
        addPrice("TVN", "0001234", 10);
        // The refusal is set after seeding, so the "BAD" part exists but cannot be written again
        // when the save rewrites the table.
        pf::refuseRowsWith(conn(), "CustomJob", "PartNum", "BAD");
        frmCJupdate& w = openRepricing();
        messages().clear();
        // The click handler returns false on failure, and both rows keep their old quantity and
        // price.
        QVERIFY(!w.mnuSaveChanges_Click());
        QCOMPARE(messages().count(), 1);
        QVERIFY2(messages().last().text.startsWith("Error "), qPrintable(messages().last().text));
        QVERIFY(messages().last().text.endsWith("\nencountered updating Custom Job data table\ndatabase restored to previous state."));
        QCOMPARE(messages().last().title, "Update error");
        QCOMPARE(storedParts(brake), QStringList({"TVN|1234|Brake shoe|2|1", "TVN|BAD|Pin|1|1"}));
    }
};

XW_TEST_MAIN(tst_frmCustmJob, true)
#include "tst_frmCustmJob.moc"
