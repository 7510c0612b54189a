// The proposal review: what it shows of each job, how deleting and copying jobs change the
// proposal, and which window "&Edit Job" opens for each kind of job.
#include "ProposalFixture.h"
#include "../QuotingFixture.h"

#include "PartHandOff.h"
#include "fakes/ScopedFakes.h"
#include "frmObjViewr.h"
#include "links/ServOpLink.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

namespace {

// A job window or lookup of another subsystem: records what the review asked of it.
class JobWindowStandIn : public QWidget, public CustomJobReceiver, public ServOpLink
{
public:
    static inline int reloads = 0;
    // Counts CalledByObjectViewer calls; addJobAndSave expects exactly one after pressing "Add".
    static inline int addJobCalls = 0;
    int FindEndOfList() override { return 1; }
    int RowCount() const override { return 1; }
    void AddItem2CustomList() override {}
    void SetJobOp(const QString&) override {}
    void DisableLaborEntries() override {}
    void ReloadCustPartsData() override { ++reloads; }
    void CalledByObjectViewer() override { ++addJobCalls; }
    void EnableReview() override {}
};

const QList<XwWindows::Window> kStandIns{XwWindows::Window::frmJobCust, XwWindows::Window::frmJobForm, XwWindows::Window::frmForkSel,
                                         XwWindows::Window::frmTireSel, XwWindows::Window::frmServOp,  XwWindows::Window::frmTrvlTran};

// Jobs A, B, C... each with a part in every list, so that a moved job shows whether it came whole.
void addJobs(int count)
{
    // Job i gets letter 'A' + i, so i = 1 yields code "JOBB000", description "Job B", parts R-B,
    // A-B and M-B, and a service time of 2.
    for (int i = 0; i < count; ++i) {
        const QString letter(QChar('A' + i));
        XwSupprt::SelectProposalJob("JOB" + letter + "000", "Job " + letter);
        ServiceJob& job = Xwdeclr::CurrentJob();
        // Each part line holds code, description, quantity and price separated by tabs; job A's
        // three lines total 1*10 + 2*20 + 3*30 = 140, the "140.00" checked in opensOnTheFirstJob.
        job.AddItemRecParts("R-" + letter + "\tRecommended " + letter + "\t1\t10");
        job.AddItemAddParts("A-" + letter + "\tAdditional " + letter + "\t2\t20");
        job.AddItemMiscParts("M-" + letter + "\tMisc " + letter + "\t3\t30");
        job.ServTime = 1 + i;
        // Notes differ per job too, so a job moved by a deletion can be matched to its original by
        // pf::describe.
        job.ServiceNotes = "Notes of " + letter;
    }
}

// Returns the text of each row in list order.
QStringList listTexts(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Reads one column of every model row as display text, so number formatting such as "10.00" is
// compared as shown.
QStringList gridColumn(const QTableView* grid, int column)
{
    QStringList out;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        out << grid->model()->index(r, column).data().toString();
    return out;
}

} // namespace

class tst_frmObjViewr : public QObject
{
    Q_OBJECT

    std::unique_ptr<fakes::ScopedFakes> m_fakes;
    frmObjViewr* m_review = nullptr;

    // qobject_cast yields null if the registered window is not a frmObjViewr.
    frmObjViewr* openReview()
    {
        m_review = qobject_cast<frmObjViewr*>(XwWindows::show(XwWindows::Window::frmObjViewr));
        return m_review;
    }
    // Asks the window registry rather than the widget, since deleting the only job or pressing
    // "Add" unloads the review.
    bool reviewOpen() { return XwWindows::loaded(XwWindows::Window::frmObjViewr) != nullptr; }

private slots:
    void initTestCase()
    {
        XwWindows::registerWindow(XwWindows::Window::frmObjViewr, XwWindows::Kind::Child, [] { return new frmObjViewr; });
        for (const XwWindows::Window window : kStandIns)
            XwWindows::registerWindow(window, XwWindows::Kind::Child, [window] {
                auto* w = new JobWindowStandIn;
                w->setObjectName(XwWindows::nameOf(window));
                return w;
            });
    }
    // Fakes come first so the reset and the new proposal already run against them; the counters
    // are static and would otherwise carry over between tests.
    void init()
    {
        m_fakes = std::make_unique<fakes::ScopedFakes>();
        Xwdeclr::reset();
        XwSupprt::NewProposalJobs();
        JobWindowStandIn::reloads = 0;
        JobWindowStandIn::addJobCalls = 0;
    }
    // settle lets deferred deletions of the unloaded windows run before the shown log is cleared
    // and the fakes, which those windows used, are dropped.
    void cleanup()
    {
        for (const XwWindows::Window window : XwWindows::loadedWindows())
            XwWindows::unload(window);
        qt::settle();
        XwWindows::clearShownLog();
        m_fakes.reset();
    }

    void opensOnTheFirstJob()
    {
        addJobs(2);
        frmObjViewr* w = openReview();
        QCOMPARE(listTexts(w->lstServOp), QStringList({"JOBA000 Job A", "JOBB000 Job B"}));
        QCOMPARE(w->lstServOp->currentRow(), 0);
        QVERIFY(w->optParts[0]->isChecked());
        QCOMPARE(gridColumn(w->grdParts, 0), QStringList({"R-A"}));
        // Quantity 1 is shown as "1." and price 10 as "10.00", the grid's number formats.
        QCOMPARE(w->grdParts->model()->index(0, 2).data().toString(), "1.");
        QCOMPARE(w->grdParts->model()->index(0, 3).data().toString(), "10.00");
        QCOMPARE(w->txtTime->text(), "1.");
        QCOMPARE(w->txtPartsTtl->text(), "140.00");
        // The test expects lblCount[0] to follow the selected job's position counted from 1 and
        // lblCount[2] to hold the job count.
        QCOMPARE(w->lblCount[0]->text(), "1");
        QCOMPARE(w->lblCount[2]->text(), "2");
        QVERIFY(w->cmdDelete->isEnabled());
        QVERIFY(w->cmdEdit->isEnabled());
        QVERIFY(!w->cmdSave->isEnabled());
        QVERIFY(w->cmdAdd->isEnabled());

        // Selecting another row refills time, counts and grid at once, with no further call.
        w->lstServOp->setCurrentRow(1);
        QCOMPARE(w->lblCount[0]->text(), "2");
        QCOMPARE(w->txtTime->text(), "2.");
        QCOMPARE(gridColumn(w->grdParts, 0), QStringList({"R-B"}));
    }

    // A custom job shows its miscellaneous parts only; a standard job chosen after it returns
    // to the list that was chosen before.
    void customJobsShowTheirMiscellaneousParts()
    {
        // A code starting with '*' together with CustomJob = -1 makes this a custom job; it sits
        // at row 0 and JOBA000 follows at row 1.
        XwSupprt::SelectProposalJob("*C00012", "Mast rebuild");
        Xwdeclr::CurrentJob().AddItemMiscParts("M-1\tSeal kit\t1\t55");
        Xwdeclr::CurrentJob().CustomJob = -1;
        addJobs(1);
        frmObjViewr* w = openReview();
        QVERIFY(w->optParts[2]->isChecked());
        QVERIFY(!w->optParts[0]->isEnabled());
        QVERIFY(!w->optParts[1]->isEnabled());
        QCOMPARE(gridColumn(w->grdParts, 1), QStringList({"Seal kit"}));

        // Row 1 is the standard JOBA000, so the recommended list, chosen before the custom job
        // forced the misc list, comes back.
        w->lstServOp->setCurrentRow(1);
        QVERIFY(w->optParts[0]->isChecked());
        QVERIFY(w->optParts[0]->isEnabled());
        QVERIFY(w->optParts[1]->isEnabled());
        QCOMPARE(gridColumn(w->grdParts, 0), QStringList({"R-A"}));
    }

    void notesAndEmptyLists()
    {
        XwSupprt::SelectProposalJob("JOBX000", "Only labour");
        Xwdeclr::CurrentJob().ServiceNotes = "Check the brakes";
        frmObjViewr* w = openReview();
        // No line: the heading and one empty row.
        QCOMPARE(w->grdParts->model()->rowCount(), 1);
        // The only row is empty rather than absent.
        QCOMPARE(gridColumn(w->grdParts, 0), QStringList({""}));

        // Choice 3 swaps the grid for the notes box; any parts choice swaps it back.
        w->optParts[3]->click();
        QVERIFY(w->txtNotes->isVisible());
        QVERIFY(!w->grdParts->isVisible());
        QCOMPARE(w->txtNotes->toPlainText(), "Check the brakes");
        w->optParts[1]->click();
        QVERIFY(!w->txtNotes->isVisible());
        QVERIFY(w->grdParts->isVisible());
    }

    void deleteJob_data()
    {
        // reviewOnly opens the review through CalledByServOpForm; "after" lists the slot codes
        // left, "closes" whether the review is gone and "message" the one message expected.
        QTest::addColumn<bool>("reviewOnly");
        QTest::addColumn<int>("jobs");
        QTest::addColumn<int>("deleted");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("message");

        QTest::newRow("middle of three: the last takes its place") << false << 3 << 1 << QStringList{"JOBA000", "JOBC000"} << false << "";
        // The last job fills the deleted slot instead of the rest shifting up, so deleting A from
        // A, B, C leaves C, B.
        QTest::newRow("first of three") << false << 3 << 0 << QStringList{"JOBC000", "JOBB000"} << false << "";
        QTest::newRow("last of three") << false << 3 << 2 << QStringList{"JOBA000", "JOBB000"} << false << "";
        QTest::newRow("only job: goes only with the proposal") << false << 1 << 0 << QStringList{"JOBA000"} << true
                                                              << "Click on Delete to Remove Proposal";
        // Opened only for review, a deletion closes the window even with jobs left.
        QTest::newRow("review only, middle of three") << true << 3 << 1 << QStringList{"JOBA000", "JOBC000"} << true << "";
        // Deleting the only job in review-only mode leaves one empty slot and no message.
        QTest::newRow("review only, only job: an empty proposal") << true << 1 << 0 << QStringList{""} << true << "";
    }
    void deleteJob()
    {
        QFETCH(bool, reviewOnly);
        QFETCH(int, jobs);
        QFETCH(int, deleted);
        QFETCH(QStringList, after);
        QFETCH(bool, closes);
        QFETCH(QString, message);

        addJobs(jobs);
        QStringList before;
        // Snapshot of every slot before deleting, so each survivor can be compared with what it
        // was.
        for (int slot = 0; slot < Xwdeclr::ProposalSlots(); ++slot)
            before << pf::describe(Xwdeclr::ProposalJob(slot));
        frmObjViewr* w = openReview();
        if (reviewOnly)
            w->CalledByServOpForm();
        QCOMPARE(w->cmdAdd->isEnabled(), !reviewOnly);
        w->lstServOp->setCurrentRow(deleted);
        w->cmdDelete->click();
        qt::settle();

        QStringList codes;
        for (int slot = 0; slot < Xwdeclr::ProposalSlots(); ++slot) {
            codes << Xwdeclr::ProposalJob(slot).JobCode;
            if (codes.last().isEmpty())
                continue;
            // A moved job comes whole: lists, charges, notes.
            const int original = codes.last().at(3).unicode() - 'A';
            QCOMPARE(pf::describe(Xwdeclr::ProposalJob(slot)), before.value(original));
        }
        QCOMPARE(codes, after);
        // The spare behind the jobs is empty.
        QCOMPARE(int(Xwdeclr::ProposalJobs.size()), int(after.size()) + 1);
        QVERIFY(Xwdeclr::ProposalJob(Xwdeclr::ProposalSlots()).JobCode.isEmpty());
        QCOMPARE(m_fakes->messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(!reviewOpen(), closes);
        if (!closes) {
            QStringList shown;
            for (const QString& code : after)
                shown << code + " Job " + code.at(3);
            QCOMPARE(listTexts(w->lstServOp), shown);
            QCOMPARE(w->lstServOp->currentRow(), 0);
            QVERIFY(w->cmdSave->isEnabled());
            QVERIFY(w->cmdEdit->isEnabled());
        }
    }

    // After the last job went, the next job chosen starts from an empty job in its slot.
    void aJobAddedAfterADeletionStartsEmpty()
    {
        addJobs(3);
        frmObjViewr* w = openReview();
        w->lstServOp->setCurrentRow(2);
        w->cmdDelete->click();
        XwSupprt::SelectProposalJob("JOBN000", "New job");
        QCOMPARE(Xwdeclr::CurrentJobIndex, qint16(2));
        // The new job lands in slot 2, freed by deleting JOBC000, and its zeros and empty notes
        // show none of JOBC000's parts, time or notes remained there.
        QCOMPARE(pf::describe(Xwdeclr::CurrentJob()), "JOBN000 | New job | 0 | 0 | 0 | 0 | 0 | 0 | ");
    }

    // A custom job moved into a standard job's place stays custom, and the other way round.
    void movedJobsKeepTheirKind()
    {
        // JOBA000 takes slot 0 and the custom job slot 1; deleting slot 0 moves the custom job
        // into it.
        addJobs(1);
        XwSupprt::SelectProposalJob("*C00007", "Hydraulics");
        Xwdeclr::CurrentJob().CustomJob = -1;
        Xwdeclr::CurrentJob().AddItemMiscParts("H-1\tHose\t2\t12.5");
        frmObjViewr* w = openReview();
        w->lstServOp->setCurrentRow(0);
        w->cmdDelete->click();
        QCOMPARE(Xwdeclr::ProposalJob(0).JobCode, "*C00007");
        QCOMPARE(Xwdeclr::ProposalJob(0).CustomJob, qint16(-1));
        // The moved line comes back with quantity "2" as "2." and price "12.5" as "12.50".
        QCOMPARE(Xwdeclr::ProposalJob(0).GetItemMiscParts(1), "H-1\tHose\t2.\t12.50");
        // The review, now on the custom job, falls back to its misc list.
        QVERIFY(w->optParts[2]->isChecked());
    }

    void editJob_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<bool>("customLoaded");
        QTest::addColumn<int>("reloads");

        // A standard code opens the job form directly; each '*' code opens the custom job window
        // and reloads its parts once.
        QTest::newRow("standard") << "TVFGB10" << QStringList{"frmJobForm"} << false << 0;
        QTest::newRow("custom") << "*C00012" << QStringList{"frmJobCust"} << true << 1;
        QTest::newRow("chain") << "*Chain" << QStringList{"frmJobCust"} << true << 1;
        QTest::newRow("kit: as a custom job") << "*VKT" << QStringList{"frmJobCust"} << true << 1;
        // The job's window shows the job behind its lookup.
        QTest::newRow("fork") << "*Fork" << QStringList{"frmJobCust", "frmForkSel"} << true << 1;
        QTest::newRow("tire") << "*Tire" << QStringList{"frmJobCust", "frmTireSel"} << true << 1;
    }
    void editJob()
    {
        QFETCH(QString, code);
        QFETCH(QStringList, shown);
        QFETCH(bool, customLoaded);
        QFETCH(int, reloads);

        // The job under test goes into slot 1 behind JOBA000, so the edit must act on the selected
        // row rather than the first.
        addJobs(1);
        XwSupprt::SelectProposalJob(code, "The job");
        // Set back to 0 so the check below proves the edit itself sets the current index to the
        // selected row.
        Xwdeclr::CurrentJobIndex = 0;
        frmObjViewr* w = openReview();
        w->lstServOp->setCurrentRow(1);
        // Cleared so only the windows opened by the edit are logged.
        XwWindows::clearShownLog();
        w->cmdEdit->click();

        QCOMPARE(XwWindows::shownLog(), shown);
        QCOMPARE(XwWindows::loaded(XwWindows::Window::frmJobCust) != nullptr, customLoaded);
        QCOMPARE(JobWindowStandIn::reloads, reloads);
        QCOMPARE(Xwdeclr::CurrentJobIndex, qint16(1));
        // Every code here has seven characters or fewer, so left(7) keeps each whole.
        QCOMPARE(Xwdeclr::CurrentJobCode, code.left(7));
        // Editing disables "&Edit Job" and enables saving until the review is reactivated.
        QVERIFY(!w->cmdEdit->isEnabled());
        QVERIFY(w->cmdSave->isEnabled());
    }

    // Back from the job window, the review shows what was changed there.
    void activationAfterEditShowsTheJobAfresh()
    {
        addJobs(2);
        frmObjViewr* w = openReview();
        w->lstServOp->setCurrentRow(1);
        w->cmdEdit->click();
        // Changes made straight in the proposal stand in for changes made in the job window.
        Xwdeclr::ProposalJob(1).ServTime = 7.5;
        Xwdeclr::ProposalJob(1).AddItemRecParts("R-NEW\tNew part\t1\t5");
        // Activation after an edit reselects the same row and reloads it from the proposal.
        w->Form_Activate();
        QCOMPARE(w->lstServOp->currentRow(), 1);
        QCOMPARE(w->txtTime->text(), "7.5");
        QCOMPARE(gridColumn(w->grdParts, 0), QStringList({"R-B", "R-NEW"}));
        QVERIFY(w->cmdEdit->isEnabled());

        // Without an edit in between, an activation changes nothing.
        Xwdeclr::ProposalJob(1).ServTime = 9;
        w->Form_Activate();
        QCOMPARE(w->txtTime->text(), "7.5");
    }

    void addJobAndSave()
    {
        addJobs(1);
        frmObjViewr* w = openReview();
        // Saving starts disabled (see opensOnTheFirstJob), so it is enabled by hand here.
        w->cmdSave->setEnabled(true);
        w->cmdSave->click();
        // Saving opens the travel window but leaves the review open.
        QCOMPARE(XwWindows::shownLog().last(), "frmTrvlTran");
        QVERIFY(reviewOpen());

        w->cmdAdd->click();
        // settle lets the review's deferred unload finish before reviewOpen is checked.
        qt::settle();
        QCOMPARE(JobWindowStandIn::addJobCalls, 1);
        QCOMPARE(XwWindows::shownLog().last(), "frmServOp");
        QVERIFY(!reviewOpen());
    }
};

XW_TEST_MAIN(tst_frmObjViewr, false)
#include "tst_frmObjViewr.moc"
