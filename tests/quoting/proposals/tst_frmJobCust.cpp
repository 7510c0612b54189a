// The custom and special job window on a real database: the library list, a library job loaded,
// edited and saved into the proposal, tire jobs, the grid's keys, and kits priced from the price
// list and handed to the window.
#include "../QuotingFixture.h"
#include "ProposalFixture.h"

#include "CustPartsGrid.h"
#include "PartHandOff.h"
#include "ProposalWindows.h"
#include "ProposalLines.h"
#include "XwSupprt.h"
#include "db/CustJobIndexTable.h"
#include "db/CustomJobTable.h"
#include "db/PriceOEMTable.h"
#include "fakes/ScopedFakes.h"
#include "XwWindows.h"
#include "frmJobCust.h"
#include "links/ServOpLink.h"
#include "platform/ProgramTitle.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace cj = db::customjob;

// Lets Qt::Key be stored in the gridKeys data table and fetched with QFETCH.
Q_DECLARE_METATYPE(Qt::Key)

namespace {

// One part row of a library job, inserted into the custom job table by addLibraryJob.
struct Part
{
    QString partNo;
    QString desc;
    double qty;
    double price;
};

// The operation window as far as the job window tells it that a job was handled.
class ServOpStandIn : public QWidget, public ServOpLink
{
public:
    // Incremented by EnableReview, so tests can tell whether the job window handed a job back to
    // the operation window.
    int reviews = 0;
    void CalledByObjectViewer() override {}
    void EnableReview() override { ++reviews; }
};

} // namespace

class tst_frmJobCust : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    std::unique_ptr<pf::Database> m_db;
    std::unique_ptr<fakes::ScopedFakes> m_fakes;
    ServOpStandIn* m_servOp = nullptr;

    fakes::FakeMessageBoxes& messages() { return m_fakes->messages; }
    const QSqlDatabase& conn() { return m_db->conn(); }

    void addLibraryJob(int number, const QString& title, const QList<Part>& parts)
    {
        namespace c = db::custjobindex;
        // One index row names the job; its parts go into the custom job table under the same job
        // number, all with manufacturer TVN.
        db::insertRows(conn(), c::table, {c::JobNum, c::JobDescrip}, {{number, title}});
        QList<QVariantList> rows;
        for (const Part& p : parts)
            rows << QVariantList{number, "TVN", p.partNo, p.desc, p.qty, p.price};
        db::insertRows(conn(), cj::table, {cj::JobNum, cj::Mfr, cj::PartNum, cj::Descrip, cj::Qty, cj::Price}, rows);
    }

    void addPrice(const QString& mfr, const QString& partNo, const QVariant& price)
    {
        namespace p = db::priceoem;
        db::insertRows(conn(), p::table, {p::Mfr, p::PartNo, p::Price}, {{mfr, partNo, price}});
    }

    frmJobCust& load()
    {
        // A failure to load is fatal at once, since every caller goes on to use the reference.
        auto* w = qobject_cast<frmJobCust*>(XwWindows::load(XwWindows::Window::frmJobCust));
        if (!w)
            qFatal("no custom job window");
        return *w;
    }

    // The window as the choice of operations' Custom Job leaves it, with the job of that title chosen.
    frmJobCust& chooseLibraryJob(const QString& title)
    {
        frmJobCust& w = load();
        w.ShowCustomJobList();
        // The title must match exactly; a missing title aborts the run rather than returning a
        // window in the wrong state.
        const auto found = w.lstCustJobs->findItems(title, Qt::MatchExactly);
        if (found.isEmpty())
            qFatal("library job not listed");
        w.lstCustJobs->setCurrentItem(found.first());
        // setCurrentItem does not emit itemClicked, so the signal is emitted by hand to run the
        // window's choice of that job.
        emit w.lstCustJobs->itemClicked(found.first());
        return w;
    }

    void goToLaborTab(frmJobCust& w)
    {
        w.SSTab1->setCurrentIndex(frmJobCust::LaborTab);
        // Calls the timer's handler directly instead of waiting for the timer, so the labour tab's
        // fields are filled at once.
        w.Timer1_Timer();
    }

    static QStringList gridRow(const frmJobCust& w, int row)
    {
        const platform::Sheet& s = w.F1Book1->sheet();
        // Columns 1–4 are read as stored and column 5, the line total, as displayed, for example
        // "91.00".
        return {s.text(row, 1), s.text(row, 2), s.text(row, 3), s.text(row, 4), s.displayText(row, 5)};
    }

    static QStringList miscParts(const ServiceJob& job)
    {
        QStringList out;
        // The job's part lists are 1-based, from 1 to MiscItemCount.
        for (int i = 1; i <= job.MiscItemCount(); ++i)
            out << job.GetItemMiscParts(i);
        return out;
    }

    // Parts total 2 × 45.50 + 12.25 + 3 × 4 = 115.25, the figure checked in several tests.
    const QList<Part> brakeParts{{"B-1", "Brake shoe", 2, 45.5}, {"B-2", "Spring kit", 1, 12.25}, {"B-3", "Fluid", 3, 4}};

private slots:
    void initTestCase()
    {
        // A home folder of its own for the whole run, so settings written by the window do not
        // touch the user's.
        qt::useOwnHome(m_home);
        platform::setProgramTitle("Xwplus");
        proposals::registerWindows();
    }

    void init()
    {
        m_db = std::make_unique<pf::Database>();
        m_fakes = std::make_unique<fakes::ScopedFakes>();
        // A new operation window is registered and loaded for each test, so m_servOp->reviews
        // starts at 0.
        XwWindows::registerWindow(XwWindows::Window::frmServOp, XwWindows::Kind::Child, [this] {
            m_servOp = new ServOpStandIn;
            m_servOp->setObjectName("frmServOp");
            return m_servOp;
        });
        XwWindows::load(XwWindows::Window::frmServOp);
        pf::newProposal("SN100", "Torvan", "FG25");
        Xwdeclr::BrandCode = "TV";
        Xwdeclr::ModelCode = "FG";
        // The zone rate becomes the job's service rate, shown as "65.00" in txtRate2.
        Xwdeclr::ZoneLaborRate = 65;
        // A mark-up of 1 keeps library prices as stored unless a test changes it.
        Xwdeclr::MarkUpFactor = 1;
    }

    void cleanup()
    {
        // Every window still loaded is unloaded before the operation window's registration is
        // removed.
        for (const XwWindows::Window window : XwWindows::loadedWindows())
            XwWindows::unload(window);
        XwWindows::unregisterWindow(XwWindows::Window::frmServOp);
        qt::settle();
        // Fails the test if an answer queued with messages().answer was never used.
        QCOMPARE(messages().unusedAnswers(), 0);
        m_fakes.reset();
        m_db.reset();
    }

    // ---- The library list ------------------------------------------------------------------------

    void emptyLibraryClosesTheWindow()
    {
        frmJobCust& w = load();
        w.ShowCustomJobList();
        QCOMPARE(messages().texts(), QStringList{"No Custom Jobs in database"});
        qt::settle();
        // The window closes itself through a queued unload, hence the settle before the check.
        QVERIFY(!XwWindows::loaded(XwWindows::Window::frmJobCust));
        // The part hand-off receiver is removed with the window.
        QVERIFY(!PartHandOff::receiver(PartHandOff::JobCust));
    }

    // Down and Enter in the library list choose a job as a click does.
    void choosingAJobFromTheKeyboard()
    {
        addLibraryJob(9, "Mast rebuild", {});
        addLibraryJob(7, "Brake reline", brakeParts);
        frmJobCust& w = load();
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.ShowCustomJobList();
        // The window is made active again later, with the focus nowhere in it (a window manager
        // activates the frame after the window opened): the list takes it, not the first control.
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
        XwWindows::focusInto(&w);
        QCOMPARE(QApplication::focusWidget(), w.lstCustJobs);
        // Row 0 is Brake reline (job 7), so Down moves to Mast rebuild (job 9) and Return chooses
        // it.
        w.lstCustJobs->setCurrentRow(0);
        QTest::keyClick(w.lstCustJobs, Qt::Key_Down);
        QTest::keyClick(w.lstCustJobs, Qt::Key_Return);
        QVERIFY(w.lstCustJobs->isHidden());
        QVERIFY2(w.lblTitle->text().endsWith(" Mast rebuild"), qPrintable(w.lblTitle->text()));
    }

    void listShowsTheLibraryInNumberOrder()
    {
        addLibraryJob(9, "Mast rebuild", {});
        addLibraryJob(7, "Brake reline", brakeParts);
        frmJobCust& w = load();
        QCOMPARE(w.windowTitle(), " Custom Job ");
        // Loading the window registers it as the receiver of parts picked for JobCust.
        QCOMPARE(PartHandOff::receiver(PartHandOff::JobCust), static_cast<PickedPartReceiver*>(&w));
        w.ShowCustomJobList();
        QStringList titles;
        for (int i = 0; i < w.lstCustJobs->count(); ++i)
            titles << w.lstCustJobs->item(i)->text();
        // Job 7 is listed before job 9 although it was added second.
        QCOMPARE(titles, QStringList({"Brake reline", "Mast rebuild"}));
        QVERIFY(w.lstCustJobs->isVisible());
        QCOMPARE(w.cmdExit->text(), "&Return");
        QVERIFY(w.cmdExit->isEnabled());
        QVERIFY(w.cmdDlrItem->isHidden());
        QVERIFY(w.cmdPartSearch->isHidden());
    }

    // Leaving while the list is still shown gives nothing up, whichever button leaves.
    void leavingTheListKeepsTheProposal_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("Return") << true;
        QTest::newRow("exit without save") << false;
    }
    void leavingTheListKeepsTheProposal()
    {
        QFETCH(bool, save);
        addLibraryJob(7, "Brake reline", brakeParts);
        pf::standardJob();
        const QStringList before = pf::describeProposal();
        frmJobCust& w = load();
        w.ShowCustomJobList();
        // Return leaves without review, while exit without save hands back to the operation
        // window, as the reviews count checks.
        save ? w.cmdExit_Click() : w.cmdOops_Click();
        qt::settle();
        QVERIFY(!XwWindows::loaded(XwWindows::Window::frmJobCust));
        QCOMPARE(pf::describeProposal(), before);
        QCOMPARE(m_servOp->reviews, save ? 0 : 1);
    }

    // A library job chosen and left without saving is given up although its parts make a total
    // as it is chosen: nothing of it reached the job. A part the clerk changed keeps it.
    void leavingAChosenJobWithoutSaving_data()
    {
        QTest::addColumn<QString>("typed"); // into row 1's quantity, if anything
        QTest::addColumn<bool>("kept");
        QTest::newRow("left at once") << "" << false;
        QTest::newRow("a quantity changed") << "4" << true;
    }
    void leavingAChosenJobWithoutSaving()
    {
        QFETCH(QString, typed);
        QFETCH(bool, kept);
        addLibraryJob(7, "Brake reline", brakeParts);
        pf::standardJob();
        const QStringList before = pf::describeProposal();
        frmJobCust& w = chooseLibraryJob("Brake reline");
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Choosing the job opened a second slot beside the standard job.
        QCOMPARE(Xwdeclr::ProposalSlots(), 2);
        if (!typed.isEmpty())
            pf::typeIntoCell(w.F1Book1, 1, 3, typed);
        QTest::mouseClick(w.cmdOops, Qt::LeftButton);
        qt::settle();
        QVERIFY(!XwWindows::loaded(XwWindows::Window::frmJobCust));
        if (kept)
            QCOMPARE(Xwdeclr::ProposalJob(1).JobCode, "*C00007");
        else
            QCOMPARE(pf::describeProposal(), before);
    }

    void choosingALibraryJobFillsTheGrid()
    {
        addLibraryJob(7, "Brake reline", brakeParts);
        frmJobCust& w = chooseLibraryJob("Brake reline");
        QVERIFY(w.lstCustJobs->isHidden());
        // The job number 7 becomes the code *C00007.
        QCOMPARE(w.lblTitle->text(), "*C00007 Brake reline");
        QCOMPARE(w.lblJobOp->text(), "*C00007 Brake reline");
        QCOMPARE(w.lblSN->text(), "s/n SN100");
        QCOMPARE(w.cmdExit->text(), "&SAVE");
        // SAVE stays disabled until the labour tab has been visited, as
        // saveKeepsTheJobAndReopensIt shows.
        QVERIFY(!w.cmdExit->isEnabled());
        QVERIFY(!w.cmdDlrItem->isHidden());
        QCOMPARE(Xwdeclr::CurrentJobCode, "*C00007");
        QCOMPARE(Xwdeclr::CurrentJob().JobCode, "*C00007");
        QCOMPARE(Xwdeclr::CurrentJob().JobDesc, "Brake reline");

        const platform::Sheet& s = w.F1Book1->sheet();
        // A new library job gets a 100-row grid, with rows past its parts empty.
        QCOMPARE(s.rowCount(), 100);
        QCOMPARE(s.heading(1), "Part #");
        QCOMPARE(gridRow(w, 1), QStringList({"B-1", "Brake shoe", "2.", "45.50", "91.00"}));
        QCOMPARE(gridRow(w, 3), QStringList({"B-3", "Fluid", "3.", "4.00", "12.00"}));
        for (int r = 4; r <= 100; ++r)
            QVERIFY2(s.text(r, 1).isEmpty() && s.text(r, 2).isEmpty(), qPrintable(QString::number(r)));
        QCOMPARE(w.lblParts->text(), "115.25");
        QCOMPARE(w.lblGrand->text(), "115.25");
    }

    void aLibraryJobLongerThanTheGridIsShownWhole()
    {
        QList<Part> many;
        for (int i = 1; i <= 130; ++i)
            many << Part{"P" + QString::number(i), "Part " + QString::number(i), 1, 1};
        addLibraryJob(3, "Full overhaul", many);
        frmJobCust& w = chooseLibraryJob("Full overhaul");
        // 130 parts are more than the 100-row grid, so the grid grows to hold all of them.
        QVERIFY(w.F1Book1->sheet().rowCount() > 130);
        QCOMPARE(w.F1Book1->sheet().text(130, 1), "P130");
        // 130 parts at quantity 1 and price 1.
        QCOMPARE(w.lblParts->text(), "130.00");
        goToLaborTab(w);
        w.cmdExit_Click();
        QCOMPARE(Xwdeclr::CurrentJob().MiscItemCount(), 130);
    }

    // A quantity with decimals typed into the Qty cell, a number cell without decimals: rounded
    // once, halves to the even number; the cell shows, the total counts and SAVE stores that.
    void quantityWithDecimals_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("whole");
        QTest::addColumn<QString>("partsTotal");
        // Halves go to the even number: 1.5 and 2.5 both become 2, 3.5 becomes 4.
        QTest::newRow("1.5 is 2") << "1.5" << "2" << "115.25";
        QTest::newRow("2.5 is 2") << "2.5" << "2" << "115.25";
        // Four shoes at 45.50 are 182, plus 12.25 and 12 gives 206.25.
        QTest::newRow("3.5 is 4") << "3.5" << "4" << "206.25";
        // One shoe: 45.50 + 12.25 + 12 = 69.75.
        QTest::newRow("1.4 is 1") << "1.4" << "1" << "69.75";
    }
    void quantityWithDecimals()
    {
        QFETCH(QString, typed);
        QFETCH(QString, whole);
        QFETCH(QString, partsTotal);
        addLibraryJob(7, "Brake reline", brakeParts);
        frmJobCust& w = chooseLibraryJob("Brake reline");
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        pf::typeIntoCell(w.F1Book1, 1, 3, typed);
        QCOMPARE(w.F1Book1->sheet().displayText(1, 3), whole);
        QCOMPARE(w.lblParts->text(), partsTotal);
        goToLaborTab(w);
        w.cmdExit_Click();
        qt::settle();
        QVERIFY(!XwWindows::loaded(XwWindows::Window::frmJobCust));
        // The stored quantity ends with a point, as the grid shows whole numbers.
        QCOMPARE(miscParts(Xwdeclr::CurrentJob()).value(0), "B-1\tBrake shoe\t" + whole + ".\t45.50");
    }

    // ---- Saving into the proposal ----------------------------------------------------------------

    void saveKeepsTheJobAndReopensIt()
    {
        addLibraryJob(7, "Brake reline", brakeParts);
        pf::standardJob();
        frmJobCust& w = chooseLibraryJob("Brake reline");
        // The standard job holds index 0, so the library job goes into index 1.
        QCOMPARE(Xwdeclr::CurrentJobIndex, qint16(1));
        w.SSTab1->setCurrentIndex(frmJobCust::SuppliesTab);
        QTest::keyClicks(w.txtPartsRate, "10");
        // 10 percent of the 115.25 parts total is 11.525, shown as 11.53.
        QCOMPARE(w.lblMiscParts->text(), "11.53");
        QTest::keyClicks(w.txtHours1, "2");
        QTest::keyClicks(w.txtLaborRate, "5");
        // Two hours at the zone rate of 65.
        QCOMPARE(w.lblLaborTtl->text(), "130.00");
        // 5 percent of the 130.00 labour.
        QCOMPARE(w.lblMiscLabor->text(), "6.50");
        // Supplies 11.53 + 6.50 = 18.03.
        QCOMPARE(w.txtTtlSupply->text(), "18.03");
        w.txtEnviron->setText("4");
        // editingFinished is emitted by hand because setText does not end an edit; the handler
        // formats the charge to "4.00".
        emit w.txtEnviron->editingFinished();
        QCOMPARE(w.txtEnviron->text(), "4.00");
        goToLaborTab(w);
        // The hours typed on the supplies tab appear in the labour tab's hours box.
        QCOMPARE(w.txtHours2->text(), "2");
        // Supplies plus the environmental charge: 18.03 + 4.00.
        QCOMPARE(w.lblEnviro->text(), "22.03");
        QCOMPARE(w.lblLbrTotal->text(), "130.00");
        // Parts 115.25, labour 130.00 and charges 22.03.
        QCOMPARE(w.lblProcTotal->text(), "267.28");
        QVERIFY(w.cmdExit->isEnabled());
        QTest::keyClicks(w.txtInst, "Check the drums");
        w.cmdExit_Click();
        qt::settle();
        QVERIFY(!XwWindows::loaded(XwWindows::Window::frmJobCust));
        QCOMPARE(m_servOp->reviews, 1);

        const ServiceJob& job = Xwdeclr::CurrentJob();
        QCOMPARE(miscParts(job), QStringList({"B-1\tBrake shoe\t2.\t45.50", "B-2\tSpring kit\t1.\t12.25", "B-3\tFluid\t3.\t4.00"}));
        // exact compares the doubles without fuzzy tolerance.
        QCOMPARE(exact(job.ServRate), exact(65));
        QCOMPARE(exact(job.ServTime), exact(2));
        QCOMPARE(exact(job.MiscSupply), exact(18.03));
        QCOMPARE(exact(job.EnviroCharge), exact(4));
        QCOMPARE(job.ServiceNotes, "Check the drums");

        // Opened again from the review: the job's parts and 20 free rows, its charges and notes.
        frmJobCust& again = load();
        again.ReloadCustPartsData();
        // Three part rows and 20 free rows.
        QCOMPARE(again.F1Book1->sheet().rowCount(), 23);
        QCOMPARE(gridRow(again, 2), QStringList({"B-2", "Spring kit", "1.", "12.25", "12.25"}));
        QCOMPARE(again.txtRate2->text(), "65.00");
        QCOMPARE(again.txtHours2->text(), "2.");
        QCOMPARE(again.txtTtlSupply->text(), "18.03");
        QCOMPARE(again.txtEnviron->text(), "4.00");
        QCOMPARE(again.txtInst->toPlainText(), "Check the drums");
        QCOMPARE(again.lblProcTotal->text(), "249.25");
    }

    // Saved with the proposal and recalled, the job opens again with its parts, hours and notes.
    void aSavedProposalBringsTheJobBack()
    {
        addLibraryJob(7, "Brake reline", brakeParts);
        frmJobCust& w = chooseLibraryJob("Brake reline");
        goToLaborTab(w);
        QTest::keyClicks(w.txtHours2, "1.5");
        QTest::keyClicks(w.txtInst, "Drums worn");
        w.cmdExit_Click();
        qt::settle();
        // The proposal lines are saved under number 41 and loaded back into a new proposal.
        XwSupprt::SaveProposalLines(41);
        pf::newProposal();
        XwSupprt::LoadProposalLines(41);
        QCOMPARE(Xwdeclr::ProposalJob(0).JobCode, "*C00007");
        // After loading, the job index is set by hand to the recalled job before the window
        // reloads its parts.
        Xwdeclr::CurrentJobIndex = 0;
        frmJobCust& again = load();
        again.ReloadCustPartsData();
        QCOMPARE(again.F1Book1->sheet().rowCount(), 23);
        QCOMPARE(gridRow(again, 1), QStringList({"B-1", "Brake shoe", "2.", "45.50", "91.00"}));
        QCOMPARE(gridRow(again, 3), QStringList({"B-3", "Fluid", "3.", "4.00", "12.00"}));
        QCOMPARE(again.txtHours2->text(), "1.5");
        QCOMPARE(again.txtRate2->text(), "65.00");
        QCOMPARE(again.txtInst->toPlainText(), "Drums worn");
    }

    void escSavesOnThePartsTab()
    {
        addLibraryJob(7, "Brake reline", brakeParts);
        frmJobCust& w = chooseLibraryJob("Brake reline");
        QCOMPARE(w.SSTab1->currentIndex(), int(frmJobCust::PartsTab));
        // Escape on the grid while on the parts tab saves and closes, like SAVE.
        QTest::keyClick(w.F1Book1, Qt::Key_Escape);
        qt::settle();
        QVERIFY(!XwWindows::loaded(XwWindows::Window::frmJobCust));
        QCOMPARE(Xwdeclr::CurrentJob().MiscItemCount(), 3);
        // No standard job was added, so the library job is the only slot.
        QCOMPARE(Xwdeclr::ProposalSlots(), 1);
    }

    // A library job chosen again edits the job already in the proposal, and SAVE puts the
    // library's parts back in place of the ones changed meanwhile.
    void aJobChosenAgainGetsTheLibraryParts()
    {
        addLibraryJob(7, "Brake reline", brakeParts);
        chooseLibraryJob("Brake reline").cmdExit_Click();
        qt::settle();
        // The saved library parts are replaced by a single other part, which the second SAVE must
        // replace.
        Xwdeclr::CurrentJob().RestartPartLists(-1);
        Xwdeclr::CurrentJob().AddItemMiscParts("X-9\tOther\t1\t1");
        pf::standardJob();
        frmJobCust& w = chooseLibraryJob("Brake reline");
        // Choosing the same library job again finds its existing slot at index 0 instead of
        // opening a new one.
        QCOMPARE(Xwdeclr::CurrentJobIndex, qint16(0));
        w.cmdExit_Click();
        // The proposal still holds two slots: the library job and the standard job.
        QCOMPARE(Xwdeclr::ProposalSlots(), 2);
        QCOMPARE(miscParts(Xwdeclr::ProposalJob(0)).size(), 3);
        QCOMPARE(Xwdeclr::ProposalJob(0).MiscPNcode(1), "B-1");
    }

    void saveWithNothingGivesTheJobUp()
    {
        addLibraryJob(5, "Empty job", {});
        pf::standardJob();
        frmJobCust& w = chooseLibraryJob("Empty job");
        QCOMPARE(Xwdeclr::ProposalSlots(), 2);
        goToLaborTab(w);
        // With no parts and no rate, saving drops the library job's slot quietly instead of asking
        // for a rate.
        w.txtRate2->clear();
        w.cmdExit_Click();
        QCOMPARE(Xwdeclr::ProposalSlots(), 1);
        QCOMPARE(Xwdeclr::ProposalJob(0).JobCode, "TVFGB10");
        QCOMPARE(messages().count(), 0);
    }

    void saveWantsARate_data()
    {
        QTest::addColumn<QString>("rate");
        QTest::newRow("empty") << "";
        QTest::newRow("a point alone") << ".";
        QTest::newRow("two points") << "6.5.0";
    }
    void saveWantsARate()
    {
        QFETCH(QString, rate);
        addLibraryJob(7, "Brake reline", brakeParts);
        frmJobCust& w = chooseLibraryJob("Brake reline");
        goToLaborTab(w);
        w.txtRate2->setText(rate);
        // Recalculates the totals from the unparsable rate before saving.
        w.CalcProcedureTotal();
        w.cmdExit_Click();
        QCOMPARE(messages().texts(), QStringList{"Service Rate is a required data field"});
        QVERIFY(XwWindows::loaded(XwWindows::Window::frmJobCust));
        // The refused save stores no parts and leaves the window open.
        QCOMPARE(Xwdeclr::CurrentJob().MiscItemCount(), 0);
    }

    void aQuantityBeyondTheRangeIsRefused()
    {
        addLibraryJob(7, "Brake reline", brakeParts);
        frmJobCust& w = chooseLibraryJob("Brake reline");
        // Written straight into the sheet, so only the save's own check can refuse the quantity.
        w.F1Book1->sheet().setText(2, 3, "40000");
        w.cmdExit_Click();
        QCOMPARE(messages().count(), 1);
        QVERIFY(XwWindows::loaded(XwWindows::Window::frmJobCust));
        QCOMPARE(Xwdeclr::CurrentJob().MiscItemCount(), 0);
    }

    // ---- Tire jobs -------------------------------------------------------------------------------

    void tireJobsChargeTheirMounting()
    {
        XwSupprt::SelectProposalJob("*Tire", "Tire Proposal");
        ServiceJob& job = Xwdeclr::CurrentJob();
        job.AddItemMiscParts("T-1\t6.50 x 10 Tire\t2\t100");
        job.TireMount = 40;
        job.EnviroCharge = 5;
        frmJobCust& w = load();
        // These three calls set up the window the way it is prepared for a tire job.
        w.SetJobOp("Tire proposal");
        w.DisableLaborEntries();
        w.ReloadCustPartsData();
        QCOMPARE(w.lblJobOp->text(), "Tire proposal");
        for (QLineEdit* e : {w.txtHours1, w.txtHours2, w.txtRate1, w.txtRate2, w.txtEnviron})
            QVERIFY2(!e->isEnabled(), qPrintable(e->objectName()));
        // A tire job's labour total is its mounting charge of 40.
        QCOMPARE(w.lblLbrTotal->text(), "40.00");
        QCOMPARE(w.lblLaborTtl->text(), "40.00");
        // Two tires at 100, mounting 40 and environmental charge 5.
        QCOMPARE(w.lblProcTotal->text(), "245.00");

        // The labour percentage applies to the mounting charge; the labour totals stay.
        w.SSTab1->setCurrentIndex(frmJobCust::SuppliesTab);
        QTest::keyClicks(w.txtLaborRate, "10");
        // 10 percent of the 40 mounting charge.
        QCOMPARE(w.lblMiscLabor->text(), "4.00");
        QCOMPARE(w.lblLaborTtl->text(), "40.00");
        goToLaborTab(w);
        QCOMPARE(w.lblLbrTotal->text(), "40.00");
        // The 4.00 supplies plus the 5 environmental charge.
        QCOMPARE(w.lblEnviro->text(), "9.00");
        QCOMPARE(w.lblProcTotal->text(), "249.00");

        w.cmdExit_Click();
        // Saving a tire job keeps the mounting and environmental charges and stores the supplies
        // charge of 4.
        QCOMPARE(exact(job.TireMount), exact(40));
        QCOMPARE(exact(job.EnviroCharge), exact(5));
        QCOMPARE(exact(job.MiscSupply), exact(4));
        QCOMPARE(miscParts(job), QStringList{"T-1\t6.50 x 10 Tire\t2.\t100.00"});
    }

    // ---- The grid's keys -------------------------------------------------------------------------

    void gridKeys_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<int>("toRow");
        QTest::addColumn<int>("toCol");
        // Right past the price column wraps to the part number of the next row, while Tab and
        // Enter wrap to its quantity column.
        QTest::newRow("Right past the price") << 2 << 4 << Qt::Key_Right << false << false << 3 << 1;
        QTest::newRow("Right inside the row") << 2 << 2 << Qt::Key_Right << false << false << 2 << 3;
        QTest::newRow("Tab past the price") << 2 << 4 << Qt::Key_Tab << false << false << 3 << 3;
        QTest::newRow("Tab inside the row") << 2 << 2 << Qt::Key_Tab << false << false << 2 << 3;
        QTest::newRow("Enter past the price") << 2 << 4 << Qt::Key_Return << false << false << 3 << 3;
        QTest::newRow("Enter inside the row") << 2 << 1 << Qt::Key_Return << false << false << 2 << 2;
        // Shift+Tab before the part number goes to the price of the row above.
        QTest::newRow("Shift+Tab before the part number") << 2 << 1 << Qt::Key_Backtab << true << false << 1 << 4;
        QTest::newRow("Shift+Tab in row 1 stays") << 1 << 1 << Qt::Key_Backtab << true << false << 1 << 1;
        QTest::newRow("Left before the part number") << 3 << 1 << Qt::Key_Left << false << false << 2 << 4;
        QTest::newRow("End") << 2 << 1 << Qt::Key_End << false << false << 2 << 4;
        QTest::newRow("Tab ending an edit of the price") << 2 << 4 << Qt::Key_Tab << false << true << 3 << 3;
        QTest::newRow("Enter ending an edit of the price") << 2 << 4 << Qt::Key_Return << false << true << 3 << 3;
        QTest::newRow("Tab ending an edit of the quantity") << 2 << 3 << Qt::Key_Tab << false << true << 2 << 4;
    }
    void gridKeys()
    {
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(Qt::Key, key);
        QFETCH(bool, shift);
        QFETCH(bool, editing);
        QFETCH(int, toRow);
        QFETCH(int, toCol);
        frmJobCust& w = load();
        w.show();
        CustPartsGrid* grid = w.F1Book1;
        grid->setActiveCell(row, col);
        const Qt::KeyboardModifiers mods = shift ? Qt::ShiftModifier : Qt::NoModifier;
        if (editing) {
            // The cell is put into editing so the key ends the edit rather than moving within the
            // sheet.
            grid->edit(grid->currentIndex());
            auto* editor = grid->viewport()->findChild<QLineEdit*>();
            QVERIFY(editor);
            editor->setText("7");
            QTest::keyClick(editor, key, mods);
            // Enter ends an edit through a queued call.
            QTRY_COMPARE(grid->sheet().text(row, col), "7");
        } else {
            QTest::keyClick(grid, key, mods);
        }
        // Columns and rows are packed into a QPoint so one comparison reports both.
        QCOMPARE(QPoint(grid->activeCol(), grid->activeRow()), QPoint(toCol, toRow));
    }

    // ---- Kits ------------------------------------------------------------------------------------

    // The kit's list price times the mark-up and the price factor, cut to whole cents.
    void kitsArePricedFromTheList_data()
    {
        QTest::addColumn<QVariant>("listPrice");
        QTest::addColumn<double>("markUp");
        QTest::addColumn<double>("priceFactor");
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("cell");
        // 123.456 is cut to 123.45, not rounded to 123.46.
        QTest::newRow("cut, not rounded") << QVariant(123.456) << 1.0 << 1.0 << 123.45 << "123.45";
        // 100 × 1.25 × 1.1 = 137.50.
        QTest::newRow("mark-up and factor") << QVariant(100.0) << 1.25 << 1.1 << 137.5 << "137.50";
        // 0.29 × 100 in binary floating point falls a little under 29, so a plain cut would give
        // 0.28.
        QTest::newRow("a cent that binary fractions would lose") << QVariant(0.29) << 1.0 << 1.0 << 0.29 << ".29";
        QTest::newRow("thousands") << QVariant(1234.5) << 2.0 << 1.0 << 2469.0 << "2,469.00";
        // A null list price is priced at zero, with no message.
        QTest::newRow("no price in the row") << QVariant() << 1.25 << 1.0 << 0.0 << ".00";
    }
    void kitsArePricedFromTheList()
    {
        QFETCH(QVariant, listPrice);
        QFETCH(double, markUp);
        QFETCH(double, priceFactor);
        QFETCH(double, price);
        QFETCH(QString, cell);
        addPrice("TVN", "0001234", listPrice);
        // A second part number from another manufacturer, which the lookup must not pick.
        addPrice("XYZ", "0001235", 1.0);
        Xwdeclr::MarkUpFactor = markUp;
        Xwdeclr::PriceFactor = priceFactor;
        XwSupprt::SelectProposalJob("*VKT", "Kit Proposal");
        frmJobCust& w = load();
        // Row 1 is taken by text typed by hand, so the kit goes into row 2.
        w.F1Book1->sheet().setText(1, 2, "Typed by hand");
        QVERIFY(XwSupprt::AddKitToJobList("0001234", "Brake kit", PartHandOff::JobCust));
        QCOMPARE(messages().count(), 0);
        QCOMPARE(Xwdeclr::PickedPart.Mfr, "TVN");
        QCOMPARE(exact(Xwdeclr::PickedPart.Price), exact(price));
        QCOMPARE(gridRow(w, 2).mid(0, 4), QStringList({"0001234", "Brake kit", "1", cell}));
        // The line total is the parsed price times the quantity of 1.
        QCOMPARE(w.F1Book1->sheet().number(2, 5), Xwdeclr::ParseAmount(cell));
    }

    void aKitWithoutAPriceGoesInAtZero()
    {
        // The only price row has a different manufacturer, so the kit has no price of its own.
        addPrice("XYZ", "0009999", 50.0);
        frmJobCust& w = load();
        QVERIFY(XwSupprt::AddKitToJobList("0009999", "Mast kit", PartHandOff::JobCust));
        QCOMPARE(messages().texts(), QStringList{"Unable to locate kit price, use Corvix catalog or contact Torvan Company."});
        QCOMPARE(gridRow(w, 1).mid(0, 4), QStringList({"0009999", "Mast kit", "1", ".00"}));
    }

    // Whether the kit went in is what the kit lookup's "added to job" waits for.
    void kitsThatDoNotGoIn_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("freeRows");
        QTest::addColumn<QStringList>("texts");
        // A grid with one free row still refuses the kit, so the last row is never filled.
        QTest::newRow("only the last row free") << PartHandOff::JobCust << 1 << QStringList{"Can not add additional parts to this proposal"};
        QTest::newRow("grid full") << PartHandOff::JobCust << 0 << QStringList{"Can not add additional parts to this proposal"};
        QTest::newRow("no window of that word") << PartHandOff::CustmJob << 100 << QStringList();
        // The receiver name is matched case-sensitively, so the lower-case word finds no window
        // and no message.
        QTest::newRow("a word in other letters") << "jobcust" << 100 << QStringList();
    }
    void kitsThatDoNotGoIn()
    {
        QFETCH(QString, word);
        QFETCH(int, freeRows);
        QFETCH(QStringList, texts);
        addPrice("TVN", "0001234", 10.0);
        frmJobCust& w = load();
        platform::Sheet& s = w.F1Book1->sheet();
        // Fills the description of every row except the last freeRows rows.
        for (int r = 1; r <= s.rowCount() - freeRows; ++r)
            s.setText(r, 2, "Used");
        QVERIFY(!XwSupprt::AddKitToJobList("0001234", "Brake kit", word));
        QCOMPARE(messages().texts(), texts);
        // The last row stays empty in every case, since nothing was added.
        QCOMPARE(s.text(100, 1), QString());
    }
};

XW_TEST_MAIN(tst_frmJobCust, true)
#include "tst_frmJobCust.moc"
