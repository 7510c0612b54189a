// Every window that writes into one job of the proposal (the job windows, the tire, fork and chain
// lookups, the picker) writes into that job whatever changed under it, or, once the job or its
// proposal is gone, into nothing, and the clerk is told; what e&Xit without save gives up, and
// what the review and the job window's header show of the job. Driven through the real windows on
// a real database.
#include "../proposals/JobWindowsFixture.h"

#include "CustPartsGrid.h"
#include "CustomerWindows.h"
#include "HeldJob.h"
#include "LookupWindows.h"
#include "ProposalLines.h"
#include "ProposalWindows.h"
#include "XwFormat.h"
#include "db/ChainsDataTable.h"
#include "db/DealerLineItemsTable.h"
#include "db/ForkdataTable.h"
#include "db/QuoteIndexTable.h"
#include "db/TireDataTable.h"
#include "fakes/ScopedFakes.h"
#include "frmChainSel.h"
#include "frmForkSel.h"
#include "frmJobCust.h"
#include "frmJobDescrip.h"
#include "frmJobForm.h"
#include "frmLineItem.h"
#include "frmObjViewr.h"
#include "frmQuoteSel.h"
#include "frmStart.h"
#include "frmTireSel.h"
#include "platform/SheetView.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <functional>

namespace {

// The writes a window opened for a job makes.
enum class Write {
    FormSave, // standard job window: 1 hour typed, SAVE
    FormAddToJob, // standard job window: shop supplies 7 typed, Add to Job
    FormEnviron, // standard job window: environmental charge 4 typed, the box left
    FormPicker, // standard job window: a dealer line item picked, then SAVE
    CustSave, // custom job window of the kit job: a part typed, 2 hours, SAVE
    TireAdd, // tire lookup: a pair of tires, Add to Proposal
    TireReturn, // tire lookup: mounting 40 typed, Return
    ForkAdd, // fork lookup: a pair of forks, Add to Proposal
    ChainAdd, // chain lookup: 3 feet of chain, Add to Proposal
};

// What changes the job or the proposal under the open window.
enum class Way {
    Nothing,
    DeleteOther, // the review deletes another job: the job moves into that job's slot
    NewQuote, // the start window's New Quote
    Recall, // Proposal Selection's Recall
    RePrint, // Proposal Selection's Re-Print
    RePrintStamp, // a stamp chosen in Proposal Selection's Re-Print chooser
    ExitGivenUp, // the lookup's job window left with e&Xit without save, the job empty
    ExitKeptThenNewQuote, // the job window left with the job kept, then New Quote
};

enum class Ends { Written, Told };

bool isLookup(Write w)
{
    return w == Write::TireAdd || w == Write::TireReturn || w == Write::ForkAdd || w == Write::ChainAdd;
}

// Whether a job holds what the write puts there.
bool holdsTheWrite(const ServiceJob& job, Write w)
{
    const auto hasLine = [&job](const QString& part) {
        for (int i = 1; i <= job.MiscItemCount(); ++i)
            if (job.MiscPNcode(i) == part)
                return true;
        return false;
    };
    switch (w) {
    case Write::FormSave: return job.JobCode == "TV12A01" && job.ServTime == 1 && job.RecItemCount() == 3;
    case Write::FormAddToJob: return job.MiscSupply == 7;
    case Write::FormEnviron: return job.EnviroCharge == 4;
    case Write::FormPicker: return hasLine("HY-46");
    case Write::CustSave: return hasLine("K-1") && job.ServTime == 2;
    case Write::TireAdd: return hasLine("T1");
    case Write::TireReturn: return job.TireMount == 40;
    case Write::ForkAdd: return hasLine("F42");
    case Write::ChainAdd: return hasLine("CX-410");
    }
    return false;
}

QList<const ServiceJob*> jobsHolding(Write w)
{
    QList<const ServiceJob*> out;
    for (int slot = 0; slot < Xwdeclr::ProposalSlots(); ++slot)
        if (holdsTheWrite(Xwdeclr::ProposalJob(slot), w))
            out << &Xwdeclr::ProposalJob(slot);
    return out;
}

template <class Window>
Window* loaded(XwWindows::Window window)
{
    return qobject_cast<Window*>(XwWindows::loaded(window));
}

void type(QLineEdit* box, const QString& text)
{
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

} // namespace

Q_DECLARE_METATYPE(Write)
Q_DECLARE_METATYPE(Way)
Q_DECLARE_METATYPE(Ends)

class tst_heldJobs : public QObject
{
    Q_OBJECT

    std::unique_ptr<pf::Database> m_db;
    std::unique_ptr<fakes::ScopedFakes> m_fakes;
    qint32 m_storedKey = 0;

    fakes::FakeMessageBoxes& messages() { return m_fakes->messages; }
    QSqlDatabase conn() const { return m_db->conn(); }

    void addLookupData()
    {
        namespace t = db::tiredata;
        namespace f = db::forkdata;
        namespace ch = db::chainsdata;
        db::insertRows(conn(), t::table, {t::Type, t::Size, t::Rim_Ply, t::PN, t::Desc, t::DN, t::CL},
                       {{"Press-on", "18x7x12.125", "12.125", "T1", "SM", 80.0, 100.0}});
        db::insertRows(conn(), f::table,
                       {f::Size_Inches, f::Size_Metric, f::Length, f::Part_No, f::Cat, f::Taper, f::Type, f::Class, f::Capacity,
                        f::Tip_No, f::OD, f::ID, f::Inset_Offset, f::Shaft_Ht, f::DlrNet, f::Con_List},
                       {{"1.5 x 4", "40 x 100", 42.0, "F42", "A", "Std", "H", "II", 4000.0, "STD", "", "", "0", "", 300.0, 400.0}});
        db::insertRows(conn(), ch::table,
                       {ch::OEM, ch::Lift_chain_P_N, ch::Bulk_chain_P_N, ch::Cut_Length_Ft, ch::Applied_Length_In,
                        ch::Applied_Length_Links, ch::ANSI_standard, ch::Price_Per_Foot},
                       {{"TVN", "TV-LC-0410", "CX-410", 10.0, 120.0, 240.0, "BL634", 2.5}});
        namespace li = db::dealerlineitems;
        db::insertRows(conn(), li::table, {li::Mfr, li::PartNum, li::Descrip, li::Price}, {{"TVN", "HY-46", "Hydraulic oil", 64.9}});
    }

    // A stored proposal of one job, for Recall and Re-Print.
    void storeProposal()
    {
        namespace q = db::quoteindex;
        m_storedKey = qint32(db::insertReturningKey(
            conn(), q::table, {q::ACCOUNT, q::Quote, q::QuoteDate, q::Status, q::CustName, q::TruckSn, q::TravelChrg, q::TransChrg},
            {"C1", "977000001", QDateTime(QDate(2004, 3, 1), QTime(0, 0)), 0, "ACME-LIFT CO", "SN900", 45.5, 20}, q::XwQuoteID));
        pf::newProposal("SN900");
        XwSupprt::SelectProposalJob("TV12H0400", "Stored job");
        Xwdeclr::CurrentJob().ServTime = 9;
        XwSupprt::WriteProposalLines(conn(), m_storedKey);
    }

    // Two jobs before the one the window is opened for, which stands last (slot 2).
    static void twoOtherJobs()
    {
        XwSupprt::SelectProposalJob("TV12E0300", "Replace Cables");
        Xwdeclr::CurrentJob().ServTime = 3;
        XwSupprt::SelectProposalJob("TV12A0200", "Check Chains");
        Xwdeclr::CurrentJob().ServTime = 4;
    }

    // The window (and for a lookup, its job window behind it) opened for the job in slot 2.
    static void openFor(Write w)
    {
        switch (w) {
        case Write::FormSave:
        case Write::FormAddToJob:
        case Write::FormEnviron:
        case Write::FormPicker: jw::openJob<frmJobForm>("TV12A0123"); return;
        case Write::CustSave: XwSupprt::SelectProposalJob("*VKT", "Kit Proposal"); break;
        case Write::TireAdd:
        case Write::TireReturn: XwSupprt::SelectProposalJob("*Tire", "Proposal"); break;
        case Write::ForkAdd: XwSupprt::SelectProposalJob("*Fork", "Proposal"); break;
        case Write::ChainAdd: XwSupprt::SelectProposalJob("*Chain", "Proposal"); break;
        }
        XwWindows::show(XwWindows::Window::frmJobCust);
        if (w == Write::TireAdd || w == Write::TireReturn)
            XwWindows::show(XwWindows::Window::frmTireSel);
        else if (w == Write::ForkAdd)
            XwWindows::show(XwWindows::Window::frmForkSel);
        else if (w == Write::ChainAdd)
            XwWindows::show(XwWindows::Window::frmChainSel);
    }

    void makeWrite(Write w)
    {
        if (auto* f = loaded<frmJobForm>(XwWindows::Window::frmJobForm); f && !isLookup(w) && w != Write::CustSave) {
            switch (w) {
            case Write::FormAddToJob:
                f->SSTab1->setCurrentIndex(frmJobForm::ShopSupplies);
                type(f->txtTtlSupply, "7");
                QTest::mouseClick(f->cmdCopy, Qt::LeftButton);
                return;
            case Write::FormEnviron:
                f->SSTab1->setCurrentIndex(frmJobForm::ShopSupplies);
                type(f->txtEnviron, "4");
                f->txtEnviron_LostFocus();
                return;
            case Write::FormPicker: {
                f->SSTab1->setCurrentIndex(frmJobForm::Miscellaneous);
                QTest::mouseClick(f->cmdDlrItem, Qt::LeftButton);
                auto* picker = loaded<frmLineItem>(XwWindows::Window::frmLineItem);
                QVERIFY(picker);
                picker->grdLineItems_Click(0);
                QTest::mouseClick(picker->cmdOrder, Qt::LeftButton);
                if (!XwWindows::loaded(XwWindows::Window::frmJobForm))
                    return;
                [[fallthrough]];
            }
            default:
                f->SSTab1->setCurrentIndex(frmJobForm::LaborNotes);
                f->Timer1_Timer();
                f->txtHours2->selectAll();
                QTest::keyClicks(f->txtHours2, "1");
                QTest::mouseClick(f->cmdExit, Qt::LeftButton);
                return;
            }
        }
        if (w == Write::CustSave) {
            auto* c = loaded<frmJobCust>(XwWindows::Window::frmJobCust);
            QVERIFY(c);
            platform::Sheet& grid = c->F1Book1->sheet();
            grid.setText(1, 1, "K-1");
            grid.setText(1, 2, "Kit part");
            grid.setText(1, 3, "1");
            grid.setText(1, 4, "10.00");
            c->SSTab1->setCurrentIndex(frmJobCust::LaborTab);
            c->Timer1_Timer();
            type(c->txtHours2, "2");
            QTest::mouseClick(c->cmdExit, Qt::LeftButton);
            return;
        }
        if (w == Write::TireAdd || w == Write::TireReturn) {
            auto* t = loaded<frmTireSel>(XwWindows::Window::frmTireSel);
            QVERIFY(t);
            if (w == Write::TireReturn) {
                type(t->txtMounting, "40");
                QTest::mouseClick(t->cmdExit, Qt::LeftButton);
                return;
            }
            t->lstType_Click(0);
            t->lstTireSize_Click(0);
            t->lstRimSize_Click(0);
            t->F1Book1->setActiveCell(1, 1);
            QTest::mouseClick(t->cmdAdd, Qt::LeftButton);
            return;
        }
        if (w == Write::ForkAdd) {
            auto* f = loaded<frmForkSel>(XwWindows::Window::frmForkSel);
            QVERIFY(f);
            f->lstForkSize_Click(0);
            f->lstLength_Click(0);
            QTest::mouseClick(f->cmdAdd, Qt::LeftButton);
            return;
        }
        auto* c = loaded<frmChainSel>(XwWindows::Window::frmChainSel);
        QVERIFY(c);
        c->SearchChains(frmChainSel::ByBulkPartNo, "CX-410");
        messages().answerInput(QString("3"));
        QTest::mouseClick(c->cmdAddToProposal, Qt::LeftButton);
    }

    frmQuoteSel* openSelectionOnTheStoredProposal()
    {
        auto* sel = qobject_cast<frmQuoteSel*>(XwWindows::show(XwWindows::Window::frmQuoteSel));
        if (!sel)
            return nullptr;
        for (int row = 0; row < sel->rows().size(); ++row)
            if (sel->rows()[row].value(0).toString() == "977000001")
                sel->grdQuotes_Click(row);
        return sel;
    }

    static frmStart* startWindow()
    {
        if (auto* s = loaded<frmStart>(XwWindows::Window::frmStart))
            return s;
        auto* start = new frmStart;
        XwWindows::adopt(XwWindows::Window::frmStart, start);
        return start;
    }

    void change(Way way, frmQuoteSel* selection)
    {
        switch (way) {
        case Way::Nothing: return;
        case Way::DeleteOther: {
            auto* review = loaded<frmObjViewr>(XwWindows::Window::frmObjViewr);
            if (!review)
                review = qobject_cast<frmObjViewr*>(XwWindows::show(XwWindows::Window::frmObjViewr));
            review->lstServOp->setCurrentRow(0);
            QTest::mouseClick(review->cmdDelete, Qt::LeftButton);
            return;
        }
        case Way::NewQuote: startWindow()->findChild<QPushButton*>("cmdQuote")->click(); return;
        case Way::Recall: QTest::mouseClick(selection->cmdRecall, Qt::LeftButton); return;
        case Way::RePrint: QTest::mouseClick(selection->cmdPrint, Qt::LeftButton); return;
        case Way::RePrintStamp: selection->imgBkgd_Click(1); return;
        case Way::ExitGivenUp:
        case Way::ExitKeptThenNewQuote: {
            auto* c = loaded<frmJobCust>(XwWindows::Window::frmJobCust);
            if (way == Way::ExitKeptThenNewQuote)
                Xwdeclr::ProposalJob(2).AddItemMiscParts("KEEP\tKept part\t1\t1");
            QTest::mouseClick(c->cmdOops, Qt::LeftButton);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(!XwWindows::loaded(XwWindows::Window::frmJobCust));
            if (way == Way::ExitKeptThenNewQuote) {
                QCOMPARE(Xwdeclr::ProposalSlots(), 3);
                QPushButton* newQuote = startWindow()->findChild<QPushButton*>("cmdQuote");
                QVERIFY(newQuote->isEnabled());
                // The kept job was never saved with the proposal: New Quote asks before dropping it.
                messages().answer(platform::Answer::Yes);
                newQuote->click();
                QCOMPARE(Xwdeclr::ProposalSlots(), 1);
            }
            return;
        }
        }
    }

private slots:
    void initTestCase()
    {
        customers::registerWindows();
        proposals::registerWindows();
        LookupWindows::registerWindows();
    }

    void init()
    {
        m_db = std::make_unique<pf::Database>();
        m_fakes = std::make_unique<fakes::ScopedFakes>();
        jw::addCatalogue(conn());
        addLookupData();
        Xwdeclr::DataVersion = "U.S.";
    }

    void cleanup()
    {
        jw::closeAll();
        QVERIFY2(messages().problems().isEmpty(), qPrintable(messages().problems().join("; ")));
        m_fakes.reset();
        m_db.reset();
    }

    // Ways to change or remove the job or the proposal under an open window, and the write that
    // follows: the right job written, or nothing written anywhere and the clerk told.
    void writesFollowTheirJob_data()
    {
        QTest::addColumn<Way>("way");
        QTest::addColumn<Write>("write");
        QTest::addColumn<Ends>("ends");
        const QList<std::pair<const char*, Write>> all{
            {"job window SAVE", Write::FormSave},         {"job window Add to Job", Write::FormAddToJob},
            {"leaving the environmental box", Write::FormEnviron}, {"picked line item, SAVE", Write::FormPicker},
            {"custom job window SAVE", Write::CustSave},  {"tire Add to Proposal", Write::TireAdd},
            {"tire Return", Write::TireReturn},           {"fork Add to Proposal", Write::ForkAdd},
            {"chain Add to Proposal", Write::ChainAdd}};
        const auto rows = [&](const char* wayName, Way way, Ends ends, const QList<Write>& writes) {
            for (const auto& [name, w] : all)
                if (writes.isEmpty() || writes.contains(w))
                    QTest::newRow(qPrintable(QString("%1 / %2").arg(wayName, name))) << way << w << ends;
        };
        rows("nothing", Way::Nothing, Ends::Written, {});
        rows("another job deleted, the job moved", Way::DeleteOther, Ends::Written, {});
        // The job window comes to the front instead: the proposal stays.
        rows("New Quote", Way::NewQuote, Ends::Written, {Write::FormSave, Write::CustSave, Write::TireAdd});
        rows("Recall", Way::Recall, Ends::Written, {Write::FormSave, Write::CustSave, Write::TireReturn});
        rows("Re-Print", Way::RePrint, Ends::Written, {Write::FormSave, Write::ChainAdd});
        rows("Re-Print stamp", Way::RePrintStamp, Ends::Written, {Write::FormSave, Write::ForkAdd});
        // The lookup outlives its job window.
        rows("job window left, job given up", Way::ExitGivenUp, Ends::Told,
             {Write::TireAdd, Write::TireReturn, Write::ForkAdd, Write::ChainAdd});
        rows("job window left, job kept, New Quote", Way::ExitKeptThenNewQuote, Ends::Told,
             {Write::TireAdd, Write::TireReturn, Write::ForkAdd, Write::ChainAdd});
    }
    void writesFollowTheirJob()
    {
        QFETCH(Way, way);
        QFETCH(Write, write);
        QFETCH(Ends, ends);
        frmQuoteSel* selection = nullptr;
        if (way == Way::Recall || way == Way::RePrint || way == Way::RePrintStamp) {
            storeProposal();
            selection = openSelectionOnTheStoredProposal();
            QVERIFY(selection);
            if (way == Way::RePrintStamp) {
                QTest::mouseClick(selection->cmdPrint, Qt::LeftButton);
                QVERIFY(selection->picBkgdText->isVisible());
            }
        }
        jw::chooseTruck();
        twoOtherJobs();
        openFor(write);
        QCOMPARE(Xwdeclr::CurrentJobIndex, 2);
        const QString code = Xwdeclr::ProposalJob(2).JobCode;
        // The proposal built after the stored one was chosen still names it (as after a recall).
        if (selection)
            Xwdeclr::CurrentQuoteKey = m_storedKey;
        change(way, selection);
        messages().clear();
        makeWrite(write);
        jw::closeAll();

        const QStringList told{HeldJob::GoneText};
        if (ends == Ends::Told) {
            QCOMPARE(messages().texts(), told);
            QCOMPARE(messages().boxes().last().icon, platform::Icon::Information);
            QCOMPARE(jobsHolding(write).size(), 0);
            return;
        }
        QVERIFY(!messages().texts().contains(HeldJob::GoneText));
        // The proposal being built keeps its truck: nothing stored was read over it.
        QCOMPARE(Xwdeclr::TruckSerial, "SN100");
        const QList<const ServiceJob*> holding = jobsHolding(write);
        QCOMPARE(holding.size(), 1);
        QCOMPARE(holding[0]->JobCode, code);
        // The other jobs are as they were.
        for (int slot = 0; slot < Xwdeclr::ProposalSlots(); ++slot) {
            const ServiceJob& job = Xwdeclr::ProposalJob(slot);
            if (job.JobCode == "TV12E03")
                QCOMPARE(job.ServTime, 3.0);
            else if (job.JobCode == "TV12A02")
                QCOMPARE(job.ServTime, 4.0);
            QCOMPARE(job.JobCode == "TV12H04", false);
        }
    }

    // The job list makes its jobs only in the proposal it was opened for: New Quote, or a row
    // chosen in Proposal Selection (which empties the jobs), leaves it writing nowhere.
    void jobListOfAnEarlierProposal_data()
    {
        QTest::addColumn<bool>("newQuote");
        QTest::newRow("New Quote") << true;
        QTest::newRow("Proposal Selection's row") << false;
    }
    void jobListOfAnEarlierProposal()
    {
        QFETCH(bool, newQuote);
        if (!newQuote)
            storeProposal();
        jw::chooseTruck();
        Xwdeclr::SelectedServiceOps = QStringList{"A"};
        auto* list = qobject_cast<frmJobDescrip*>(XwWindows::show(XwWindows::Window::frmJobDescrip));
        QVERIFY(list);
        if (newQuote) {
            QPushButton* button = startWindow()->findChild<QPushButton*>("cmdQuote");
            QVERIFY(button->isEnabled());
            button->click();
        } else {
            auto* sel = qobject_cast<frmQuoteSel*>(XwWindows::show(XwWindows::Window::frmQuoteSel));
            QVERIFY(sel);
            const QModelIndex row = sel->grdQuotes->model()->index(0, 0);
            QCOMPARE(row.data().toString(), "977000001");
            QTest::mouseClick(sel->grdQuotes->viewport(), Qt::LeftButton, {}, sel->grdQuotes->visualRect(row).center());
            QVERIFY(sel->cmdRecall->isEnabled());
        }
        list->grdDesc_Click(1);
        QCOMPARE(messages().texts(), QStringList{HeldJob::GoneText});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!XwWindows::loaded(XwWindows::Window::frmJobDescrip));
        QVERIFY(!XwWindows::loaded(XwWindows::Window::frmJobForm));
        QCOMPARE(Xwdeclr::ProposalJob(0).JobCode, QString());
    }

    // A job given up leaves the proposal from whichever slot it stands in, and is not stored.
    void exitWithoutSaveFromAMiddleSlot()
    {
        jw::chooseTruck();
        twoOtherJobs();
        XwSupprt::SelectProposalJob("LC20H0400", "Reseal Cylinder");
        Xwdeclr::CurrentJob().ServTime = 5;
        auto& form = jw::openJob<frmJobForm>("TV12A0123");
        QCOMPARE(Xwdeclr::CurrentJobIndex, 3);
        auto* review = qobject_cast<frmObjViewr*>(XwWindows::show(XwWindows::Window::frmObjViewr));
        review->lstServOp->setCurrentRow(1);
        QTest::mouseClick(review->cmdDelete, Qt::LeftButton);
        QCOMPARE(Xwdeclr::ProposalJob(1).JobCode, "TV12A01");
        QTest::mouseClick(form.cmdOops, Qt::LeftButton);
        QStringList codes;
        for (int slot = 0; slot < Xwdeclr::ProposalSlots(); ++slot)
            codes << Xwdeclr::ProposalJob(slot).JobCode;
        QCOMPARE(codes, QStringList({"TV12E03", "LC20H04"}));
        XwSupprt::SaveProposalLines(7);
        const QStringList lines = pf::lineRows(conn(), 7);
        QCOMPARE(lines.filter("ServOp|").size(), 2);
        QVERIFY(lines.filter("TV12A01").isEmpty());
    }

    // Shop supplies and an environmental charge are work: e&Xit without save keeps the job that
    // holds them, also when its window is opened again and left at once.
    void suppliesAndEnvironmentalAreWork()
    {
        jw::chooseTruck();
        auto& form = jw::openJob<frmJobForm>("TV12A0123");
        form.SSTab1->setCurrentIndex(frmJobForm::ShopSupplies);
        type(form.txtEnviron, "4");
        form.txtEnviron_LostFocus();
        type(form.txtTtlSupply, "2.69");
        QTest::mouseClick(form.cmdCopy, Qt::LeftButton);
        QTest::mouseClick(form.cmdOops, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(Xwdeclr::ProposalSlots(), 1);

        auto* review = qobject_cast<frmObjViewr*>(XwWindows::show(XwWindows::Window::frmObjViewr));
        review->lstServOp->setCurrentRow(0);
        QTest::mouseClick(review->cmdEdit, Qt::LeftButton);
        auto* again = loaded<frmJobForm>(XwWindows::Window::frmJobForm);
        QVERIFY(again);
        QTest::mouseClick(again->cmdOops, Qt::LeftButton);
        const ServiceJob& job = Xwdeclr::ProposalJob(0);
        QCOMPARE(job.JobCode, "TV12A01");
        QCOMPARE(job.MiscSupply, 2.69);
        QCOMPARE(job.EnviroCharge, 4.0);
        QCOMPARE(XwSupprt::TotalMiscSupplies(), 2.69);
    }

    // The review shows the job as the job window's SAVE left it, also after another job was
    // deleted while that window was open.
    void reviewShowsTheSaveAfterADelete()
    {
        jw::chooseTruck();
        twoOtherJobs();
        auto& form = jw::openJob<frmJobForm>("TV12A0123");
        auto* review = qobject_cast<frmObjViewr*>(XwWindows::show(XwWindows::Window::frmObjViewr));
        review->lstServOp->setCurrentRow(0);
        QTest::mouseClick(review->cmdDelete, Qt::LeftButton);
        QCOMPARE(review->lstServOp->currentItem()->text(), "TV12A01 Adjust Mast");
        form.SSTab1->setCurrentIndex(frmJobForm::LaborNotes);
        form.Timer1_Timer();
        type(form.txtHours2, "5");
        QTest::mouseClick(form.cmdExit, Qt::LeftButton);
        review->Form_Activate();
        QCOMPARE(review->txtTime->text(), XwFormat::number(5, "##.#"));
    }

    // The job window's header names the area of its own job, whichever list was shown last.
    void headerNamesTheJobsArea_data()
    {
        QTest::addColumn<QString>("areaShownLast");
        QTest::addColumn<QString>("header");
        QTest::newRow("the same area") << "Electrical" << "Electrical  -  Details";
        QTest::newRow("another area's list") << "Hydraulics" << "Electrical  -  Details";
        QTest::newRow("no list since the recall") << "" << "Electrical  -  Details";
    }
    void headerNamesTheJobsArea()
    {
        QFETCH(QString, areaShownLast);
        QFETCH(QString, header);
        jw::chooseTruck();
        twoOtherJobs();
        Xwdeclr::JobAreaTitle = areaShownLast;
        auto* review = qobject_cast<frmObjViewr*>(XwWindows::show(XwWindows::Window::frmObjViewr));
        review->lstServOp->setCurrentRow(0);
        QTest::mouseClick(review->cmdEdit, Qt::LeftButton);
        auto* form = loaded<frmJobForm>(XwWindows::Window::frmJobForm);
        QVERIFY(form);
        QCOMPARE(form->lblJobOp->text(), header);
    }

    // A picker hands its picks into its job window's grid: it closes with that window.
    void pickerClosesWithItsJobWindow()
    {
        jw::chooseTruck();
        auto& form = jw::openJob<frmJobForm>("TV12A0123");
        form.SSTab1->setCurrentIndex(frmJobForm::Miscellaneous);
        QTest::mouseClick(form.cmdDlrItem, Qt::LeftButton);
        QVERIFY(XwWindows::loaded(XwWindows::Window::frmLineItem));
        QTest::mouseClick(form.cmdOops, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!XwWindows::loaded(XwWindows::Window::frmLineItem));
        QCOMPARE(messages().count(), 0);
    }
};

XW_TEST_MAIN(tst_heldJobs, true)
#include "tst_heldJobs.moc"
