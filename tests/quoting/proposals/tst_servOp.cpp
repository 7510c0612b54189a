// The operation window and the job list on a real database: the operations, brands and models the
// catalogue offers, each message, and the way from a ticked operation to a job of the proposal.
#include "JobWindowsFixture.h"
#include "../RolloverTyping.h"

#include "CustomerWindows.h"
#include "ProposalWindows.h"
#include "fakes/ScopedFakes.h"
#include "frmJobDescrip.h"
#include "frmJobForm.h"
#include "frmObjViewr.h"
#include "frmServOp.h"
#include "frmStart.h"
#include "platform/SheetView.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

class tst_servOp : public QObject
{
    Q_OBJECT

    std::unique_ptr<pf::Database> m_db;
    std::unique_ptr<fakes::ScopedFakes> m_fakes;

    fakes::FakeMessageBoxes& messages() { return m_fakes->messages; }

    frmServOp& openServOp()
    {
        auto* w = qobject_cast<frmServOp*>(XwWindows::show(XwWindows::Window::frmServOp));
        if (!w)
            qFatal("no operation window");
        return *w;
    }

    // Brand typed and accepted, model list filled, a model chosen.
    void chooseModel(frmServOp& w, const QString& brand, const QString& model)
    {
        w.cboBrand->setEditText(brand);
        w.FillModelListBox();
        const auto items = w.lstModel->findItems(model, Qt::MatchExactly);
        if (items.isEmpty()) {
            // The list entered, as its first row becomes current, is no choice of a model.
            if (w.lstModel->count() > 0)
                w.lstModel->setCurrentRow(0, QItemSelectionModel::NoUpdate);
            return;
        }
        w.lstModel->setCurrentItem(items.first());
    }

    QStringList visibleOperations(const frmServOp& w)
    {
        QStringList out;
        for (QCheckBox* box : w.chkServOp)
            if (!box->isHidden())
                out << box->text() + (box->checkState() == Qt::Unchecked ? "" : "*");
        return out;
    }

    void tick(frmServOp& w, const QString& caption)
    {
        for (QCheckBox* box : w.chkServOp)
            if (box->text() == caption)
                box->setCheckState(Qt::Checked);
    }

private slots:
    void initTestCase()
    {
        proposals::registerWindows();
        // The start window's New Quote is enabled only with the customer locator to open.
        customers::registerWindows();
    }

    void init()
    {
        m_db = std::make_unique<pf::Database>();
        m_fakes = std::make_unique<fakes::ScopedFakes>();
        jw::addCatalogue(m_db->conn());
        jw::chooseTruck();
        Xwdeclr::ProposalBrand.clear();
        Xwdeclr::ProposalModel.clear();
    }

    void cleanup()
    {
        jw::closeAll();
        QVERIFY2(messages().problems().isEmpty(), qPrintable(messages().problems().join("; ")));
        m_fakes.reset();
        m_db.reset();
    }

    // One check box per operation area, however many the catalogue has; every ticked one is taken.
    void operationList_data()
    {
        QTest::addColumn<int>("areas");
        QTest::newRow("one") << 1;
        QTest::newRow("more than the old limit of 28") << 31;
    }
    void operationList()
    {
        QFETCH(int, areas);
        const QSqlDatabase& conn = m_db->conn();
        db::exec(conn, db::sqlText(conn, "DELETE FROM {jobarea}"));
        QList<QVariantList> rows;
        for (int i = areas - 1; i >= 0; --i)
            rows << QVariantList{QString("%1").arg(i, 2, 10, QChar('0')), QString("%1 area").arg(i, 2, 10, QChar('0'))};
        db::insertRows(conn, db::jobarea::table, {db::jobarea::CODE, db::jobarea::DESCRIPTION}, rows);

        frmServOp& w = openServOp();
        QCOMPARE(int(w.chkServOp.size()), areas);
        QCOMPARE(w.chkServOp.front()->text(), "00 area");
        QCOMPARE(w.chkServOp.back()->text(), QString("%1 area").arg(areas - 1, 2, 10, QChar('0')));
        // Tab goes from the model list through every operation to Jobs.
        w.activateWindow();
        w.lstModel->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.lstModel));
        QList<QWidget*> order(w.chkServOp.begin(), w.chkServOp.end());
        order << w.cmdJobs;
        for (QWidget* next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        for (QCheckBox* box : w.chkServOp)
            box->setCheckState(Qt::Checked);
        QCOMPARE(w.GetServiceOps(), areas);
        QCOMPARE(Xwdeclr::SelectedServiceOps.size(), areas);
        QCOMPARE(Xwdeclr::SelectedServiceOps.first(), "0");
    }

    // The operation window active and the clerk back in the brand box (it has the focus as the
    // window opens); null without window activation.
    frmServOp* openBackInTheBrandBox()
    {
        frmServOp& w = openServOp();
        w.activateWindow();
        if (!QTest::qWaitForWindowActive(&w))
            return nullptr;
        w.cmdJobs->setFocus(Qt::TabFocusReason);
        w.cboBrand->setFocus(Qt::BacktabFocusReason);
        return &w;
    }

    // The brand box as the clerk enters it: its list drops down, and a brand typed (a fast typist's
    // keys, overlapping) or marked in the list is taken with Tab or Enter: the list closes and the
    // focus lands on the model list, filled with that brand's models, not past it.
    void brandTypedOrTabbedLandsOnItsModels_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("downs"); // Down keys in the open list before the key
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("brand");
        QTest::addColumn<int>("models");
        const int tab = Qt::Key_Tab, enter = Qt::Key_Return;
        QTest::newRow("typed overlapping") << "LIF" << 0 << tab << "LIFTCO" << 1;
        QTest::newRow("typed in lower case") << "li" << 0 << tab << "LIFTCO" << 1;
        QTest::newRow("typed, another brand current") << "to" << 0 << tab << "TORVAN" << 2;
        QTest::newRow("Tab on the marked brand") << "" << 1 << tab << "NOMAKE" << 0;
        QTest::newRow("first brand, Tab") << "LIF" << 0 << tab << "LIFTCO" << 1;
        QTest::newRow("last brand, Tab") << "TOR" << 0 << tab << "TORVAN" << 2;
        QTest::newRow("first brand, Enter") << "LIF" << 0 << enter << "LIFTCO" << 1;
        QTest::newRow("last brand in lower case, Enter") << "tor" << 0 << enter << "TORVAN" << 2;
    }
    void brandTypedOrTabbedLandsOnItsModels()
    {
        QFETCH(QString, typed);
        QFETCH(int, downs);
        QFETCH(int, key);
        QFETCH(QString, brand);
        QFETCH(int, models);
        frmServOp* opened = openBackInTheBrandBox();
        if (!opened)
            QSKIP("no window activation on this platform");
        frmServOp& w = *opened;
        QTRY_VERIFY(w.cboBrand->view()->isVisible());
        rollover::type(w.cboBrand, typed);
        for (int i = 0; i < downs; ++i)
            QTest::keyClick(rollover::keyTarget(w.cboBrand), Qt::Key_Down);
        QTest::keyClick(rollover::keyTarget(w.cboBrand), Qt::Key(key));
        // Once the window is the active one again after the list.
        QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget() != w.cboBrand
                    && !w.cboBrand->isAncestorOf(QApplication::focusWidget())
                    && w.isAncestorOf(QApplication::focusWidget()));
        QVERIFY(!w.cboBrand->view()->isVisible());
        QCOMPARE(w.cboBrand->currentText(), brand);
        QCOMPARE(Xwdeclr::ProposalBrand, brand);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.lstModel));
        QCOMPARE(w.lstModel->count(), models);
    }

    void brandAndModel()
    {
        frmServOp& w = openServOp();
        QCOMPARE(w.cboBrand->count(), 3);
        QCOMPARE(w.cboBrand->itemText(0), "LIFTCO");
        QVERIFY(!w.cmdReview->isEnabled());
        QVERIFY(w.txtQuote->isHidden());

        chooseModel(w, "TORVAN", "FG25 Series");
        QCOMPARE(w.lstModel->count(), 2);
        QCOMPARE(Xwdeclr::BrandCode, "TV");
        QCOMPARE(Xwdeclr::ProposalBrand, "TORVAN");
        QCOMPARE(Xwdeclr::ModelCode, "12");
        QCOMPARE(Xwdeclr::ProposalModel, "FG25 Series");
        QCOMPARE(w.modelOperations(), QStringList({"A", "E"}));
        QCOMPARE(visibleOperations(w), QStringList({"Adjustments", "Electrical"}));
        QCOMPARE(messages().count(), 0);

        // Another brand's models replace the first brand's.
        chooseModel(w, "LIFTCO", "LX Range");
        QCOMPARE(w.lstModel->count(), 1);
        QCOMPARE(visibleOperations(w), QStringList({"Hydraulics"}));
    }

    void headingOfATruck()
    {
        Xwdeclr::QuoteHeading = "FG25 s/n SN100";
        frmServOp& w = openServOp();
        QVERIFY(!w.txtQuote->isHidden());
        QCOMPARE(w.txtQuote->toPlainText(), "Preparing Quote on:\nFG25 s/n SN100");
    }

    // Every message of the window, with what it leaves behind.
    void eachMessage_data()
    {
        QTest::addColumn<QString>("brand");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("tick");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("brand not in the list") << "NOPE" << "" << "" << QStringList{"Select Truck Brand from List"};
        QTest::newRow("model without jobs")
            << "TORVAN" << "FG30 Series" << ""
            << QStringList{"Couldn't find Service Jobs for TV14\nContact TORVAN Co. Help Desk",
                           "Contact TORVAN Co. about parts status of:\n\nTORVAN\nFG30 Series"};
        QTest::newRow("jobs without a brand") << "" << "" << "Jobs" << QStringList{"Truck Manufacturer must be selected"};
        QTest::newRow("jobs without a model") << "TORVAN" << "" << "Jobs" << QStringList{"Truck Model Range must be selected"};
        QTest::newRow("jobs without an operation")
            << "TORVAN" << "FG25 Series" << "Jobs" << QStringList{"Service Operations must be selected"};
    }
    void eachMessage()
    {
        QFETCH(QString, brand);
        QFETCH(QString, model);
        QFETCH(QString, tick);
        QFETCH(QStringList, expected);
        frmServOp& w = openServOp();
        if (!brand.isEmpty())
            chooseModel(w, brand, model);
        if (tick == "Jobs")
            w.cmdJobs_Click();
        QCOMPARE(messages().texts(), expected);
        QVERIFY(!XwWindows::loaded(XwWindows::Window::frmJobDescrip));
        if (brand == "NOPE") {
            QCOMPARE(w.cboBrand->currentText(), QString());
            QCOMPARE(w.lstModel->count(), 0);
            QCOMPARE(m_fakes->beeper.count(), 1);
        }
        if (model == "FG30 Series")
            QCOMPARE(visibleOperations(w), QStringList());
    }

    void unknownModel()
    {
        frmServOp& w = openServOp();
        w.lstModel_Click("GHOST");
        QCOMPARE(messages().texts(), QStringList{"Couldn't find Service Operations for GHOST\nContact TORVAN Co. Help Desk"});
        QCOMPARE(visibleOperations(w), QStringList());
    }

    // Two operations: the job list walks from the first to the second and back.
    void jobListWalksThroughOperations()
    {
        frmServOp& w = openServOp();
        chooseModel(w, "TORVAN", "FG25 Series");
        tick(w, "Adjustments");
        tick(w, "Electrical");
        w.cmdJobs_Click();
        QCOMPARE(messages().count(), 0);
        QCOMPARE(Xwdeclr::SelectedServiceOps, QStringList({"A", "E"}));
        QCOMPARE(visibleOperations(w), QStringList({"Adjustments*", "Electrical*"}));
        QCOMPARE(w.chkServOp[0]->checkState(), Qt::PartiallyChecked);
        QVERIFY(w.cboBrand->isHidden() && w.lstModel->isHidden());
        QCOMPARE(w.lblBrand->text(), "TORVAN");
        QCOMPARE(w.lblModel->text(), "FG25 Series");

        auto* list = qobject_cast<frmJobDescrip*>(XwWindows::loaded(XwWindows::Window::frmJobDescrip));
        QVERIFY(list);
        QCOMPARE(list->lblJobOp->text(), "Adjustments");
        QCOMPARE(list->lblCode->text(), "TV12");
        QCOMPARE(list->lblSN->text(), "s/n SN100");
        const platform::Sheet& grid = list->grdDesc->sheet();
        QCOMPARE(grid.rowCount(), 2);
        QCOMPARE(grid.heading(1), "Job Description");
        QCOMPARE(grid.text(1, 1), "Adjust Mast");
        QCOMPARE(grid.text(1, 2), "Check Tilt");
        QVERIFY(grid.isColumnHidden(3) && grid.isColumnHidden(4));
        QVERIFY(!list->cmdNext->isHidden());
        QVERIFY(list->cmdPrev->isHidden());

        list->cmdNext_Click();
        QCOMPARE(list->lblJobOp->text(), "Electrical");
        QCOMPARE(grid.rowCount(), 1);
        QVERIFY(list->cmdNext->isHidden());
        QVERIFY(!list->cmdPrev->isHidden());
        QVERIFY(!list->cmdExit->isHidden());
        list->cmdPrev_Click();
        QCOMPARE(list->lblJobOp->text(), "Adjustments");
        QVERIFY(list->cmdPrev->isHidden());
        QVERIFY(!list->cmdNext->isHidden());

        // Return of the job list lets the proposal be reviewed.
        list->cmdExit_Click();
        QVERIFY(w.cmdReview->isEnabled());
    }

    // A click on a job makes the seven-character job code current and opens the job window;
    // the same job clicked again later is the same job of the proposal.
    void jobClickSelectsTheJob()
    {
        frmServOp& w = openServOp();
        chooseModel(w, "TORVAN", "FG25 Series");
        tick(w, "Adjustments");
        w.cmdJobs_Click();
        auto* list = qobject_cast<frmJobDescrip*>(XwWindows::loaded(XwWindows::Window::frmJobDescrip));
        QVERIFY(list);
        list->cmdJobDetail_Click();
        QCOMPARE(messages().texts(), QStringList{"Select Job Item"});

        list->grdDesc_Click(1);
        QCOMPARE(list->jobText(), "TV12A0123");
        QCOMPARE(Xwdeclr::CurrentJobCode, "TV12A01");
        QCOMPARE(Xwdeclr::CurrentJob().JobCode, "TV12A01");
        QCOMPARE(Xwdeclr::CurrentJob().JobDesc, "Adjust Mast");
        QVERIFY(qobject_cast<frmJobForm*>(XwWindows::loaded(XwWindows::Window::frmJobForm)));
        // Only operation shown: Return stays.
        QVERIFY(!list->cmdExit->isHidden());

        // While the job window is open another click leaves the proposal's current job alone.
        list->grdDesc_Click(2);
        QCOMPARE(Xwdeclr::CurrentJobCode, "TV12A01");
        XwWindows::unload(XwWindows::Window::frmJobForm);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        list->grdDesc_Click(2);
        QCOMPARE(Xwdeclr::CurrentJobCode, "TV12A02");
        QCOMPARE(Xwdeclr::CurrentJobIndex, 1);
        XwWindows::unload(XwWindows::Window::frmJobForm);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        list->grdDesc_Click(1);
        QCOMPARE(Xwdeclr::CurrentJobIndex, 0);
        XwWindows::unload(XwWindows::Window::frmJobForm);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // Enter on the current job is the clerk's click.
        list->grdDesc->setCurrentIndex(list->grdDesc->model()->index(1, 0));
        QTest::keyClick(list->grdDesc, Qt::Key_Return);
        QCOMPARE(Xwdeclr::CurrentJobIndex, 1);
        QVERIFY(qobject_cast<frmJobForm*>(XwWindows::loaded(XwWindows::Window::frmJobForm)));
    }

    void quickProposalShowsNoTruck()
    {
        jw::chooseTruck(Xwdeclr::QuickProposalMarker);
        frmServOp& w = openServOp();
        chooseModel(w, "TORVAN", "FG25 Series");
        tick(w, "Electrical");
        w.cmdJobs_Click();
        auto* list = qobject_cast<frmJobDescrip*>(XwWindows::loaded(XwWindows::Window::frmJobDescrip));
        QVERIFY(list);
        QCOMPARE(list->lblSN->text(), QString());
        QVERIFY(list->imgTruckInfo->isHidden());
        QVERIFY(list->cmdNext->isHidden());
    }

    // Review Proposal while the proposal is built shows the review without its Save; in add-a-job
    // mode (opened from the review) it leads back to the review, whose Save can then be pressed.
    void reviewShowsSaveOnlyWhenAddingAJob_data()
    {
        QTest::addColumn<bool>("addJob");
        QTest::newRow("building the proposal") << false;
        QTest::newRow("adding a job") << true;
    }
    void reviewShowsSaveOnlyWhenAddingAJob()
    {
        QFETCH(bool, addJob);
        XwSupprt::SelectProposalJob("TV12E0300", "Replace Cables");
        frmServOp& w = openServOp();
        if (addJob)
            w.CalledByObjectViewer();
        else
            w.EnableReview();
        QTest::mouseClick(w.cmdReview, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto* review = qobject_cast<frmObjViewr*>(XwWindows::loaded(XwWindows::Window::frmObjViewr));
        QVERIFY(review);
        QCOMPARE(review->cmdSave->isVisibleTo(review), addJob);
        QCOMPARE(review->reviewOnly(), !addJob);
        if (addJob)
            QVERIFY(review->cmdSave->isEnabled());
        QCOMPARE(XwWindows::loaded(XwWindows::Window::frmServOp) != nullptr, !addJob);
    }

    // The windows other helpers bring are opened by name: without them nothing happens.
    void specialJobsWithoutTheirWindows()
    {
        // The custom job window is built into the program: taken away here, as if it were not.
        XwWindows::unregisterWindow(XwWindows::Window::frmJobCust);
        frmServOp& w = openServOp();
        const int before = Xwdeclr::ProposalSlots();
        for (QPushButton* b : {w.cmdCustJob, w.cmdVKT, w.cmdForks, w.cmdChains, w.cmdTires})
            b->click();
        QCOMPARE(Xwdeclr::ProposalSlots(), before);
        QCOMPARE(messages().count(), 0);
        QVERIFY(XwWindows::loaded(XwWindows::Window::frmServOp));
    }

    void specialJobsOpenTheCustomJobWindow_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("job");
        QTest::addColumn<XwWindows::Window>("lookup");
        QTest::newRow("forks") << "cmdForks" << "*Fork" << XwWindows::Window::frmForkSel;
        QTest::newRow("chains") << "cmdChains" << "*Chain" << XwWindows::Window::frmChainSel;
        QTest::newRow("tires") << "cmdTires" << "*Tire" << XwWindows::Window::frmTireSel;
    }
    void specialJobsOpenTheCustomJobWindow()
    {
        QFETCH(QString, button);
        QFETCH(QString, job);
        QFETCH(XwWindows::Window, lookup);
        qt_StandIns standIns;
        for (const XwWindows::Window window : {XwWindows::Window::frmJobCust, lookup})
            standIns.add(window);
        frmServOp& w = openServOp();
        XwWindows::clearShownLog();
        w.findChild<QPushButton*>(button)->click();
        QCOMPARE(Xwdeclr::CurrentJob().JobCode, job);
        QCOMPARE(Xwdeclr::CurrentJob().JobDesc, "Proposal");
        QCOMPARE(XwWindows::shownLog(), QStringList({"frmJobCust", XwWindows::nameOf(lookup)}));
        // Pressed again, the same job goes on.
        const int used = Xwdeclr::ProposalSlots();
        w.findChild<QPushButton*>(button)->click();
        QCOMPARE(Xwdeclr::ProposalSlots(), used);
        QCOMPARE(Xwdeclr::CurrentJobIndex, 0);
    }

    // While a job window is open no other way makes another job current: its SAVE then writes
    // into the job it was opened for, whatever the clerk pressed in between.
    void aJobWindowKeepsItsJob_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("review, Edit Job on the other job") << "edit" << QStringList();
        QTest::newRow("review, Delete Job on the job being edited")
            << "delete" << QStringList{"This job is open in its job window.\nSave it or leave it without saving, then delete it."};
        for (const char* button : {"cmdTires", "cmdForks", "cmdChains", "cmdVKT", "cmdCustJob"})
            QTest::newRow(button) << button << QStringList();
        // The start window's New Quote and Recall would start another proposal under the window.
        QTest::newRow("start window, New Quote") << "cmdQuote" << QStringList();
        QTest::newRow("start window, Recall Proposal") << "mnuRecall" << QStringList();
    }
    void aJobWindowKeepsItsJob()
    {
        QFETCH(QString, way);
        QFETCH(QStringList, texts);
        qt_StandIns lookups;
        for (const auto window : {XwWindows::Window::frmTireSel, XwWindows::Window::frmForkSel,
                                  XwWindows::Window::frmChainSel, XwWindows::Window::frmVKT})
            lookups.add(window);
        // A job saved before with 3 hours and no parts, and a catalogue job in its window.
        XwSupprt::SelectProposalJob("TV12E0300", "Replace Cables");
        Xwdeclr::CurrentJob().ServTime = 3;
        Xwdeclr::CurrentJob().ServRate = 65;
        auto& form = jw::openJob<frmJobForm>("TV12A0123");
        QCOMPARE(Xwdeclr::CurrentJobIndex, 1);

        if (way == "edit" || way == "delete") {
            auto* review = qobject_cast<QWidget*>(XwWindows::show(XwWindows::Window::frmObjViewr));
            auto* jobs = review->findChild<QListWidget*>("lstServOp");
            jobs->setCurrentRow(way == "edit" ? 0 : 1);
            review->findChild<QPushButton*>(way == "edit" ? "cmdEdit" : "cmdDelete")->click();
        } else if (way == "cmdQuote" || way == "mnuRecall") {
            auto* start = new frmStart;
            XwWindows::adopt(XwWindows::Window::frmStart, start);
            if (way == "cmdQuote") {
                auto* newQuote = start->findChild<QPushButton*>(way);
                QVERIFY(newQuote->isEnabled());
                newQuote->click();
            } else {
                auto* recall = start->findChild<QAction*>(way);
                QVERIFY(recall->isEnabled());
                recall->trigger();
            }
            QVERIFY(!XwWindows::loaded(XwWindows::Window::frmCustFind));
            QVERIFY(!XwWindows::loaded(XwWindows::Window::frmQuoteSel));
        } else {
            openServOp().findChild<QPushButton*>(way)->click();
        }
        QCOMPARE(messages().texts(), texts);
        QCOMPARE(XwWindows::loaded(XwWindows::Window::frmJobForm), static_cast<QWidget*>(&form));
        QCOMPARE(Xwdeclr::CurrentJobIndex, 1);
        QCOMPARE(Xwdeclr::ProposalSlots(), 2);

        form.SSTab1->setCurrentIndex(frmJobForm::LaborNotes);
        form.Timer1_Timer();
        form.txtHours2->selectAll();
        QTest::keyClicks(form.txtHours2, "1");
        QTest::mouseClick(form.cmdExit, Qt::LeftButton);
        QVERIFY(!XwWindows::loaded(XwWindows::Window::frmJobForm));
        const ServiceJob& edited = Xwdeclr::ProposalJob(1);
        QCOMPARE(edited.JobCode, "TV12A01");
        QCOMPARE(edited.RecItemCount(), 3);
        QCOMPARE(edited.ServTime, 1.0);
        const ServiceJob& other = Xwdeclr::ProposalJob(0);
        QCOMPARE(other.JobCode, "TV12E03");
        QCOMPARE(other.RecItemCount() + other.AddItemCount() + other.MiscItemCount(), 0);
        QCOMPARE(other.ServTime, 3.0);
    }

    // Deleting another job moves the last one into its place: the job window's job stays current
    // where it now stands.
    void deletingAnotherJobWhileOneIsEdited()
    {
        XwSupprt::SelectProposalJob("TV12E0300", "Replace Cables");
        Xwdeclr::CurrentJob().ServTime = 3;
        XwSupprt::SelectProposalJob("TV12A0200", "Check Chains");
        Xwdeclr::CurrentJob().ServTime = 4;
        auto& form = jw::openJob<frmJobForm>("TV12A0123");
        auto* review = qobject_cast<QWidget*>(XwWindows::show(XwWindows::Window::frmObjViewr));
        review->findChild<QListWidget*>("lstServOp")->setCurrentRow(0);
        review->findChild<QPushButton*>("cmdDelete")->click();
        QCOMPARE(Xwdeclr::ProposalSlots(), 2);
        QCOMPARE(Xwdeclr::CurrentJobIndex, 0);

        form.SSTab1->setCurrentIndex(frmJobForm::LaborNotes);
        form.Timer1_Timer();
        form.txtHours2->selectAll();
        QTest::keyClicks(form.txtHours2, "1");
        QTest::mouseClick(form.cmdExit, Qt::LeftButton);
        QCOMPARE(Xwdeclr::ProposalJob(0).JobCode, "TV12A01");
        QCOMPARE(Xwdeclr::ProposalJob(0).RecItemCount(), 3);
        QCOMPARE(Xwdeclr::ProposalJob(0).ServTime, 1.0);
        QCOMPARE(Xwdeclr::ProposalJob(1).JobCode, "TV12A02");
        QCOMPARE(Xwdeclr::ProposalJob(1).RecItemCount(), 0);
        QCOMPARE(Xwdeclr::ProposalJob(1).ServTime, 4.0);
    }

    // A model range chosen in the list: Enter moves on to the operations, as Tab does, and the
    // range stays chosen.
    void enterMovesOnFromTheModelList()
    {
        frmServOp& w = openServOp();
        w.window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.window()));
        // The brand chosen from the brand box's list, which hands on to the model list.
        QCoreApplication::processEvents();
        w.cboBrand->hidePopup();
        const int torvan = w.cboBrand->findText("TORVAN");
        w.cboBrand->setCurrentIndex(torvan);
        emit w.cboBrand->activated(torvan);
        QCOMPARE(QApplication::focusWidget(), w.lstModel);
        w.lstModel->setCurrentRow(0);
        QCOMPARE(w.lstModel->selectedItems().size(), 1);
        QTest::keyClick(w.lstModel, Qt::Key_Return);
        QWidget* now = QApplication::focusWidget();
        QVERIFY(now && now != w.lstModel);
        auto* box = qobject_cast<QCheckBox*>(now);
        QVERIFY2(box && std::count(w.chkServOp.begin(), w.chkServOp.end(), box) == 1 && box->isVisible(), qPrintable(now->objectName()));
        QCOMPARE(w.lstModel->selectedItems().size(), 1);
    }

    // With the focus in the job list, Alt+N ("&Next Job") and Alt+P ("&Prev Job") show the next
    // area's list without a highlight, and Enter in it opens its first job.
    void enterOpensAJobAfterNextAndPrev()
    {
        frmServOp& w = openServOp();
        chooseModel(w, "TORVAN", "FG25 Series");
        tick(w, "Adjustments");
        tick(w, "Electrical");
        w.cmdJobs_Click();
        auto* list = qobject_cast<frmJobDescrip*>(XwWindows::loaded(XwWindows::Window::frmJobDescrip));
        QVERIFY(list);
        list->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(list->window()));
        const QList<std::pair<QPushButton*, QString>> steps{{list->cmdNext, "TV12E03"}, {list->cmdPrev, "TV12A01"}};
        list->grdDesc->setFocus(Qt::TabFocusReason);
        for (const auto& [button, code] : steps) {
            QCOMPARE(QApplication::focusWidget(), list->grdDesc);
            QTest::keyClick(list->grdDesc, button == list->cmdNext ? Qt::Key_N : Qt::Key_P, Qt::AltModifier);
            // The button clicks once its press is drawn.
            QTRY_COMPARE(list->lblJobOp->text(), button == list->cmdNext ? QString("Electrical") : QString("Adjustments"));
            QVERIFY(list->grdDesc->selectionModel()->selectedIndexes().isEmpty());
            QTest::keyClick(list->grdDesc, Qt::Key_Return);
            auto* job = qobject_cast<frmJobForm*>(XwWindows::loaded(XwWindows::Window::frmJobForm));
            QVERIFY2(job, qPrintable("no job window after " + button->text()));
            QCOMPARE(Xwdeclr::CurrentJobCode, code);
            job->cmdOops_Click();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(!XwWindows::loaded(XwWindows::Window::frmJobForm));
            list->grdDesc->setFocus(Qt::OtherFocusReason);
        }
    }

private:
    // Windows other helpers bring, standing in for a test.
    class qt_StandIns
    {
    public:
        ~qt_StandIns()
        {
            for (const XwWindows::Window window : m_windows) {
                XwWindows::unload(window);
                XwWindows::unregisterWindow(window);
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        void add(XwWindows::Window window)
        {
            m_windows << window;
            XwWindows::registerWindow(window, XwWindows::Kind::Child, [window] {
                auto* w = new QWidget;
                w->setObjectName(XwWindows::nameOf(window));
                return w;
            });
        }

    private:
        QList<XwWindows::Window> m_windows;
    };

};

XW_TEST_MAIN(tst_servOp, true)
#include "tst_servOp.moc"
