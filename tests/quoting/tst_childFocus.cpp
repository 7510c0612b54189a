// The focus in the frame's child windows, driven as a clerk at the keyboard drives them: a window
// that opens has the focus in it (in the control it names, else its first one), Tab stays in it,
// and when it closes the window under it takes the focus back in the control that had it.
#include "QuotingFixture.h"
#include "FocusDrawn.h"
#include "lookups/KitFixture.h"
#include "proposals/ProposalRoad.h"

#include "CalendarWindows.h"
#include "CustomerWindows.h"
#include "LookupWindows.h"
#include "MaintenanceWindows.h"
#include "ProposalWindows.h"
#include "ProposalJobs.h"
#include "ProposalLines.h"
#include "ReportWindows.h"
#include "XwChildWindow.h"
#include "XwSettings.h"
#include "fakes/ScopedFakes.h"
#include "frmVKT.h"
#include "frmForkInspection.h"
#include "frmReportWizard.h"
#include "frmHelp.h"
#include "ContextIDs.h"
#include "frmOEMparts.h"
#include "frmXwMDI.h"
#include "db/PriceOEMTable.h"
#include "platform/Sheet.h"
#include "platform/SheetView.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

using XwWindows::Window;

namespace {

QString describe(const QWidget* w)
{
    if (!w)
        return "nothing";
    QString path = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QMdiSubWindow*>(p->parentWidget()) || p->isWindow())
            return p->objectName() + "/" + path;
    return path;
}

bool takesFocus(const QWidget* w)
{
    return w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus;
}

// The letter after "&" in a caption, upper-cased; none for "&&" or no "&".
QChar mnemonic(const QString& caption)
{
    for (qsizetype i = caption.indexOf('&'); i >= 0 && i + 1 < caption.size(); i = caption.indexOf('&', i + 2))
        if (caption.at(i + 1) != '&')
            return caption.at(i + 1).toUpper();
    return {};
}

} // namespace

class tst_childFocus : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    std::unique_ptr<TestDatabase> m_db;
    QSqlDatabase m_conn;
    std::unique_ptr<fakes::ScopedFakes> m_fakes;
    std::unique_ptr<frmXwMDI> m_frame;
    frmStart* m_start = nullptr;

    // The control with the focus; in an open drop-down list, the box the list belongs to.
    static QWidget* focus()
    {
        QWidget* w = QApplication::focusWidget();
        if (w && w->window()->windowType() == Qt::Popup && w->window()->parentWidget())
            return w->window()->parentWidget();
        return w;
    }
    static void closeDropDowns()
    {
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }

    QWidget* front() const
    {
        QMdiSubWindow* sub = m_frame->mdiArea()->activeSubWindow();
        return sub ? sub->widget() : nullptr;
    }
    QString frontName() const { return front() ? front()->objectName() : QString("none"); }

    // The windows on the road up to one, each opened as the road opens it.
    void reach(const QString& name)
    {
        using namespace road;
        if (name == "frmStart")
            return;
        if (name == "frmCustFind") {
            m_start->cmdQuote_Click();
            auto* find = loaded<frmCustFind>(Window::frmCustFind);
            QAbstractItemModel* customers = find->cboCustomer->model();
            for (int r = 0; r < customers->rowCount(); ++r)
                if (customers->index(r, 1).data().toString() == "Acme Warehousing")
                    find->GetCustomerfplst(r);
            return;
        }
        if (name == "frmCustData") {
            reach("frmCustFind");
            loaded<frmCustFind>(Window::frmCustFind)->cmdPrepare_Click();
            loaded<frmCustData>(Window::frmCustData)->grdTrucks->selectRow(0);
            return;
        }
        if (name == "frmServOp") {
            reach("frmCustData");
            loaded<frmCustData>(Window::frmCustData)->cmdQuoteRepairs_Click();
            auto* servOp = loaded<frmServOp>(Window::frmServOp);
            chooseAdjustments(servOp);
            return;
        }
        if (name == "frmJobDescrip") {
            reach("frmServOp");
            loaded<frmServOp>(Window::frmServOp)->cmdJobs_Click();
            return;
        }
        if (name == "frmJobForm") {
            reach("frmJobDescrip");
            loaded<frmJobDescrip>(Window::frmJobDescrip)->grdDesc_Click(1);
            auto* job = loaded<frmJobForm>(Window::frmJobForm);
            job->SSTab1->setCurrentIndex(frmJobForm::Miscellaneous);
            // The tab's own delayed focus into its grid, as a clerk sees it before the next key.
            QTRY_VERIFY(!job->Timer1->isActive());
            return;
        }
        qFatal("no road to %s", qPrintable(name));
    }

    // Puts the focus on a control of the window in front, as a clerk's Tab would.
    static void focusOnControl(QWidget* control)
    {
        control->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }

    // Brings a child window to the front as the frame does for a click on it or Ctrl+Tab: the
    // area's own activation, which its history of activations follows.
    bool bringForward(const QString& name)
    {
        for (QMdiSubWindow* sub : m_frame->mdiArea()->subWindowList())
            if (sub->widget() && sub->widget()->objectName() == name)
                m_frame->mdiArea()->setActiveSubWindow(sub);
        qt::settle();
        return frontName() == name;
    }

    // An access key, pressed as the clerk does: its button clicks once its press is drawn.
    void altKey(Qt::Key key)
    {
        QTest::keyClick(focus(), key, Qt::AltModifier);
        QTest::qWait(200);
        qt::settle();
    }

    // A quick proposal with a job SAVEd into it and not saved with the proposal, the operation
    // window in front.
    void unsavedQuickProposal()
    {
        using namespace road;
        m_start->cmdQuote_Click();
        loaded<frmCustFind>(Window::frmCustFind)->cmdQuick_Click();
        auto* servOp = loaded<frmServOp>(Window::frmServOp);
        chooseAdjustments(servOp);
        servOp->cmdJobs_Click();
        auto* list = loaded<frmJobDescrip>(Window::frmJobDescrip);
        saveJob(list, 1, "2", false);
        list->cmdExit_Click();
        qt::settle();
        QCOMPARE(frontName(), QString("frmServOp"));
        QVERIFY(XwSupprt::ProposalJobsUnsaved());
    }

    // Shows the tab page a control is on.
    static void showPageOf(QWidget* control)
    {
        for (QWidget* w = control; w && w->parentWidget(); w = w->parentWidget())
            if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget()->parentWidget()); tabs && tabs->indexOf(w) >= 0)
                tabs->setCurrentWidget(w);
    }

    void startProgram()
    {
        road::startProgram();
        m_start = new frmStart;
        XwWindows::adopt(Window::frmStart, m_start);
        m_start->Form_Load();
        QCoreApplication::processEvents();
    }

private slots:
    void initTestCase()
    {
        qt::useOwnHome(m_home);
        Xwdeclr::RegisterWindows();
        customers::registerWindows();
        proposals::registerWindows();
        LookupWindows::registerWindows();
        maintenance::registerWindows();
        CalendarWindows::registerWindows();
        ReportWindows::registerWindows();
    }

    void init()
    {
        qt::clearSettings();
        m_db = std::make_unique<TestDatabase>();
        m_conn = m_db->open();
        m_fakes = std::make_unique<fakes::ScopedFakes>();
        road::addData(m_conn);
        kits::addTables(m_conn);
        // The sales representative the budget window asks for once.
        XwSettings::save(XwSettings::RepID, "5");
        qt::setPriceDate(m_conn, m_fakes->clock.today().addDays(-10));
        XwWindows::setModalRunner(road::answerAddressWindow);
        m_frame = std::make_unique<frmXwMDI>();
        m_frame->show();
        m_frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_frame.get()));
        startProgram();
    }

    void cleanup()
    {
        jw::closeAll();
        m_start = nullptr;
        m_frame.reset();
        qt::settle();
        XwWindows::setModalRunner({});
        m_conn = QSqlDatabase();
        db::closeConnection();
        m_fakes.reset();
        m_db.reset();
    }

    void startWindowOpensOnNewQuote()
    {
        QCOMPARE(describe(focus()), QString("frmStart/cmdQuote"));
    }

    // Each child window: the road up to the window it is opened from, the control pressed there
    // (Space) or none (the start window's menus open it), and the control its opening gives the
    // focus to (empty: any control of the window).
    void focusOnOpeningAndBackOnClosing_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("press");
        QTest::addColumn<int>("window");
        QTest::addColumn<QString>("named");
        auto row = [](const char* name, const char* from, const char* press, Window window, const char* named = "") {
            QTest::newRow(name) << QString(from) << QString(press) << int(window) << QString(named);
        };
        row("frmCustFind", "frmStart", "cmdQuote", Window::frmCustFind, "cboCustomer");
        row("frmCustData", "frmCustFind", "cmdPrepare", Window::frmCustData);
        row("frmTruckData", "frmCustData", "cmdTruckDetails", Window::frmTruckData);
        row("frmContactData", "frmCustData", "", Window::frmContactData, "txtFirst");
        row("frmServOp", "frmCustData", "cmdQuoteRepairs", Window::frmServOp, "cboBrand");
        row("frmForkInspection", "frmCustData", "cmdForkInsp", Window::frmForkInspection);
        row("frmBudgetPM", "frmCustData", "cmdBudgetPM", Window::frmBudgetPM);
        row("frmCustConfid", "frmCustData", "", Window::frmCustConfid);
        row("frmJobDescrip", "frmServOp", "", Window::frmJobDescrip);
        row("frmLineItem", "frmJobForm", "cmdDlrItem", Window::frmLineItem);
        row("frmTireSel", "frmJobForm", "", Window::frmTireSel);
        row("frmForkSel", "frmJobForm", "", Window::frmForkSel);
        row("frmChainSel", "frmJobForm", "", Window::frmChainSel);
        row("frmReman", "frmJobForm", "cmdReman", Window::frmReman);
        row("frmNbrSearch", "frmStart", "", Window::frmNbrSearch);
        row("frmOEMparts", "frmStart", "", Window::frmOEMparts);
        row("frmVKT", "frmStart", "", Window::frmVKT, "cboBrand");
        row("frmTruckCapacity", "frmStart", "", Window::frmTruckCapacity);
        row("frmQuoteSel", "frmStart", "", Window::frmQuoteSel);
        row("frmStatusGraph", "frmStart", "", Window::frmStatusGraph);
        row("frmF1Cal", "frmStart", "", Window::frmF1Cal);
        row("frmAppointment", "frmStart", "", Window::frmAppointment);
        row("frmDlrInfo", "frmStart", "", Window::frmDlrInfo);
        row("frmOptions", "frmStart", "", Window::frmOptions);
        row("frmPMselect", "frmStart", "", Window::frmPMselect);
        row("frmDlrPMparts", "frmStart", "", Window::frmDlrPMparts);
        row("frmCustmJob", "frmStart", "", Window::frmCustmJob);
        row("frmJobCust", "frmStart", "", Window::frmJobCust);
        row("frmCJupdate", "frmStart", "", Window::frmCJupdate);
        row("frmDescEdit", "frmStart", "", Window::frmDescEdit);
        row("frmDlrLineItem", "frmStart", "", Window::frmDlrLineItem);
    }

    void focusOnOpeningAndBackOnClosing()
    {
        QFETCH(QString, from);
        QFETCH(QString, press);
        QFETCH(int, window);
        QFETCH(QString, named);
        const auto which = Window(window);
        reach(from);
        closeDropDowns();
        const QPointer<QWidget> opener = front();
        QVERIFY(opener);
        QCOMPARE(opener->objectName(), from);
        QPointer<QWidget> had;
        if (press.isEmpty()) {
            had = focus();
            QVERIFY2(had && opener->isAncestorOf(had), qPrintable("before: " + describe(had)));
            XwWindows::show(which);
        } else {
            auto* button = opener->findChild<QPushButton*>(press);
            QVERIFY(button);
            focusOnControl(button);
            had = button;
            QCOMPARE(describe(focus()), describe(button));
            QTest::keyClick(button, Qt::Key_Space);
        }
        QCoreApplication::processEvents();
        QWidget* opened = XwWindows::loaded(which);
        QVERIFY2(opened, qPrintable("not opened: " + m_fakes->messages.texts().join(" / ")));
        QCOMPARE(frontName(), opened->objectName());
        QVERIFY2(focus() && opened->isAncestorOf(focus()) && focus()->isVisible(), qPrintable("on opening: " + describe(focus())));
        if (!named.isEmpty())
            QCOMPARE(focus()->objectName(), named);

        // Tab walks the window's controls and never leaves it.
        for (int i = 0; i < 30; ++i) {
            QTest::keyClick(focus(), Qt::Key_Tab);
            QVERIFY2(focus() && opened->isAncestorOf(focus()), qPrintable(QString("Tab %1: %2").arg(i + 1).arg(describe(focus()))));
            QCOMPARE(frontName(), opened->objectName());
        }

        XwWindows::unload(which);
        qt::settle();
        QVERIFY(!XwWindows::loaded(which));
        // A window that unloads its opener (the locator, the customer window) leaves the start
        // window under it.
        QWidget* under = opener ? opener.data() : XwWindows::loaded(Window::frmStart);
        QCOMPARE(frontName(), under->objectName());
        QVERIFY2(focus() && under->isAncestorOf(focus()) && focus()->isVisible(), qPrintable("after closing: " + describe(focus())));
        // Back in the control that had it, where that window is still there.
        if (opener && had && takesFocus(had))
            QCOMPARE(describe(focus()), describe(had));
    }

    // The truck window opened from the keyboard: Esc closes it and only it, and the focus is back on
    // "Truck Details"; a second Esc returns from the customer window, not from the program.
    void escapeClosesOnlyTheWindowInFront()
    {
        reach("frmCustData");
        auto* customer = road::loaded<frmCustData>(Window::frmCustData);
        focusOnControl(customer->cmdTruckDetails);
        QTest::keyClick(customer->cmdTruckDetails, Qt::Key_Space);
        QWidget* truck = XwWindows::loaded(Window::frmTruckData);
        QVERIFY(truck);
        QVERIFY2(truck->isAncestorOf(focus()), qPrintable(describe(focus())));
        QTest::keyClick(focus(), Qt::Key_Escape);
        qt::settle();
        QVERIFY(!XwWindows::loaded(Window::frmTruckData));
        QCOMPARE(describe(focus()), QString("frmCustData/cmdTruckDetails"));
        QTest::keyClick(focus(), Qt::Key_Escape);
        qt::settle();
        QVERIFY(!XwWindows::loaded(Window::frmCustData));
        QVERIFY(!Xwdeclr::ProgramEnded());
        QVERIFY(XwWindows::loaded(Window::frmStart));
    }

    // When the last child closes, New Quote has the focus again: the next key reaches it without a click.
    void startWindowTakesTheFocusBack()
    {
        QTest::keyClick(focus(), Qt::Key_Space);
        QWidget* find = XwWindows::loaded(Window::frmCustFind);
        QVERIFY(find);
        QTest::keyClick(focus(), Qt::Key_Escape);
        qt::settle();
        QVERIFY(!XwWindows::loaded(Window::frmCustFind));
        QCOMPARE(describe(focus()), QString("frmStart/cmdQuote"));
        QTest::keyClick(focus(), Qt::Key_Space);
        QVERIFY(XwWindows::loaded(Window::frmCustFind));
    }

    // The kit lookup from the start window's menu, on a fresh start and after a proposal was built
    // and saved: the focus is in the brand box, which proposes the maker's brand; the model-range
    // box is not entered before the clerk leaves the brand box.
    void kitLookupOpensInTheBrandBox_data()
    {
        QTest::addColumn<bool>("afterProposal");
        QTest::newRow("fresh start") << false;
        QTest::newRow("after a proposal") << true;
    }
    void kitLookupOpensInTheBrandBox()
    {
        QFETCH(bool, afterProposal);
        if (afterProposal) {
            road::drive(m_start);
            qt::settle();
            // The road ends by closing every window; the start window comes back as after a save.
            if (!XwWindows::loaded(Window::frmStart))
                startProgram();
            QCOMPARE(frontName(), QString("frmStart"));
        }
        m_start->mnuVKT_Click();
        auto* vkt = road::loaded<frmVKT>(Window::frmVKT);
        // What the opening left to run (the brand list dropping down) runs before the next key.
        QTest::qWait(50);
        QCOMPARE(describe(focus()), QString("frmVKT/cboBrand"));
        QCOMPARE(vkt->cboBrand->currentText(), QString("Torvan"));
        // Another program comes in front for a moment (the print spooler's notice, a mail): the
        // lookup takes it back as it was.
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        m_frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_frame.get()));
        QTest::qWait(50);
        QCOMPARE(describe(focus()), QString("frmVKT/cboBrand"));
        QCOMPARE(vkt->cboBrand->currentText(), QString("Torvan"));
        QCOMPARE(m_fakes->messages.texts(), QStringList());
        // Entering the brand box again (a click, as from the job window's "VK&T's" the opening
        // does) opens its list; the box is not left for the model range behind the clerk's back.
        focusOnControl(vkt->cmdExit);
        vkt->cboBrand->setFocus(Qt::MouseFocusReason);
        QTest::qWait(50);
        QCOMPARE(describe(focus()), QString("frmVKT/cboBrand"));
        QVERIFY(vkt->cboBrand->view()->isVisible());
        QCOMPARE(vkt->cboModels->count(), 0);
        // Tab enters the model range with its list loaded.
        closeDropDowns();
        QTest::keyClick(focus(), Qt::Key_Tab);
        QCOMPARE(describe(focus()), QString("frmVKT/cboModels"));
        QCOMPARE(vkt->cboModels->count(), 1);
    }

    // The kit lookup at the keyboard: Tab leaves each box (the boxes it reaches open their lists,
    // loaded) and the kit grid, the kits loaded once the kit type is left.
    void kitLookupTabLeavesEachList()
    {
        m_start->mnuVKT_Click();
        auto* vkt = road::loaded<frmVKT>(Window::frmVKT);
        QTest::qWait(50);
        const QList<std::pair<QWidget*, const char*>> walk{
            {vkt->cboBrand, ""}, {vkt->cboModels, "F"}, {vkt->cboVKT, "B"}, {vkt->grdKits, ""}};
        for (const auto& [control, typed] : walk) {
            QCOMPARE(describe(focus()), describe(control));
            auto* box = qobject_cast<QComboBox*>(control);
            if (box && box != vkt->cboBrand) {
                QTRY_VERIFY(box->view()->isVisible());
                QVERIFY(box->count() > 0);
            }
            closeDropDowns();
            if (*typed)
                QTest::keyClicks(focus(), typed);
            QTest::keyClick(focus(), Qt::Key_Tab);
            QTest::qWait(10);
            QVERIFY2(focus() && focus() != control && !control->isAncestorOf(focus()),
                     qPrintable(QString("Tab stays in %1").arg(control->objectName())));
            QVERIFY2(vkt->isAncestorOf(focus()), qPrintable(describe(focus())));
        }
        QCOMPARE(vkt->cboModels->currentText(), QString("FG20-30"));
        QCOMPARE(vkt->cboVKT->currentText(), QString("Brake Kit"));
        QCOMPARE(vkt->kitSheet().text(1, 3), QString("12345678"));
        QCOMPARE(m_fakes->messages.texts(), QStringList());
    }

    // A modal dialog and a message: the control that had the focus has it again when they close,
    // with its window in front, also when the dialog opened while another window was coming up.
    void focusBackAfterADialog()
    {
        reach("frmCustData");
        auto* customer = road::loaded<frmCustData>(Window::frmCustData);
        focusOnControl(customer->cmdBudgetPM);
        QDialog dialog(m_frame.get());
        dialog.setObjectName("dialog");
        auto* ok = new QPushButton("OK", &dialog);
        XwWindows::setModalRunner([ok](QDialog& d) {
            d.open();
            QCoreApplication::processEvents();
            ok->setFocus();
            d.accept();
            return 1;
        });
        XwWindows::runModal(dialog);
        // The window manager hands the activation back to the frame.
        m_frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_frame.get()));
        QCoreApplication::processEvents();
        QCOMPARE(frontName(), QString("frmCustData"));
        QCOMPARE(describe(focus()), QString("frmCustData/cmdBudgetPM"));
    }

    // One key does not lose a proposal in progress. A quick proposal with a job saved into it and
    // the operation window open; Ctrl+Tab brings the start window forward. Its Esc and "E&XIT",
    // the report wizard's first "E&XIT" and the frame's close ask first, No the default (the
    // program and the proposal stay); Yes ends the program. Without a job, or with the proposal
    // saved as it stands, they end it at once.
    void endingAsksWhileAJobIsUnsaved_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("proposal");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("ended");
        for (const char* way : {"Esc", "EXIT", "wizard EXIT", "frame close"}) {
            QTest::newRow(qPrintable(QString("%1, unsaved job, No").arg(way))) << way << "unsaved" << false << true << false;
            QTest::newRow(qPrintable(QString("%1, unsaved job, Yes").arg(way))) << way << "unsaved" << true << true << true;
        }
        QTest::newRow("Esc, no job") << "Esc" << "none" << false << false << true;
        QTest::newRow("Esc, saved proposal") << "Esc" << "saved" << false << false << true;
        QTest::newRow("Esc, job added after the save") << "Esc" << "changed after save" << false << true << false;
    }
    void endingAsksWhileAJobIsUnsaved()
    {
        QFETCH(QString, way);
        QFETCH(QString, proposal);
        QFETCH(bool, yes);
        QFETCH(bool, asked);
        QFETCH(bool, ended);
        using namespace road;
        if (proposal == "saved" || proposal == "changed after save") {
            road::drive(m_start);
            qt::settle();
            // The road closes every window; the start window comes back with the proposal kept.
            if (!XwWindows::loaded(Window::frmStart)) {
                m_start = new frmStart;
                XwWindows::adopt(Window::frmStart, m_start);
                m_start->Form_Load();
                QCoreApplication::processEvents();
            }
        }
        if (proposal == "changed after save")
            XwSupprt::SelectProposalJob("*C00099 Extra job", "Extra job");
        if (proposal == "unsaved") {
            unsavedQuickProposal();
            // Ctrl+Tab: the start window comes forward with the focus in it.
            QTest::keyPress(focus(), Qt::Key_Control);
            QTest::keyClick(focus(), Qt::Key_Tab, Qt::ControlModifier);
            QTest::keyRelease(focus(), Qt::Key_Control);
            qt::settle();
            QCOMPARE(frontName(), QString("frmStart"));
            QVERIFY2(m_start->isAncestorOf(focus()), qPrintable(describe(focus())));
        }
        const int boxesBefore = m_fakes->messages.count();
        if (yes)
            m_fakes->messages.answer(platform::Answer::Yes);
        std::unique_ptr<frmReportWizard> wizard;
        if (way == "Esc") {
            QTest::keyClick(focus(), Qt::Key_Escape);
        } else if (way == "EXIT") {
            focusOnControl(m_start->cmdExit);
            QTest::keyClick(m_start->cmdExit, Qt::Key_Space);
        } else if (way == "wizard EXIT") {
            wizard = std::make_unique<frmReportWizard>(m_frame.get());
            wizard->SetupReportWizard();
            wizard->show();
            QTest::keyClick(wizard->cmdPrev[frmReportWizard::TabReport], Qt::Key_Space);
        } else {
            m_frame->close();
        }
        qt::settle();
        QCOMPARE(m_fakes->messages.count() - boxesBefore, asked ? 1 : 0);
        if (asked) {
            const auto box = m_fakes->messages.last();
            QCOMPARE(box.text, QString("The proposal being built holds a job that has not been saved.\n\n"
                                       "End the program and lose it?"));
            QCOMPARE(box.buttons, platform::Buttons::YesNo);
            QCOMPARE(box.defaultButton, 1);
        }
        const bool frameGone = !m_frame->isVisible();
        QCOMPARE(Xwdeclr::ProgramEnded() || frameGone, ended);
        if (!ended) {
            QVERIFY(XwWindows::loaded(Window::frmStart));
            QVERIFY(XwSupprt::ProposalJobsUnsaved());
        }
    }

    // Where the focus got lost, each case as a clerk at the keyboard meets it.
    void focusIsNotLost_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("locator's customer box draws its focus frame") << "frmCustFind";
        QTest::newRow("report wizard: the first Tab reaches the report list") << "frmReportWizard";
        QTest::newRow("fork inspection: back from the report in the truck grid") << "frmForkInspection";
    }
    void focusIsNotLost()
    {
        QFETCH(QString, where);
        if (where == "frmReportWizard") {
            // Opened, the focus is in the wizard, on its Report tab, and the first Tab takes it
            // into the report list.
            QStringList walk;
            XwWindows::setModalRunner([&walk](QDialog& d) {
                d.open();
                d.activateWindow();
                if (!QTest::qWaitFor([&d] { return QApplication::activeWindow() == &d; }))
                    return 0;
                walk << describe(focus());
                QTest::keyClick(focus(), Qt::Key_Tab);
                walk << describe(focus());
                d.reject();
                return 0;
            });
            m_start->mnuReports->trigger();
            QCOMPARE(walk.join(" > "), QString("frmReportWizard/qt_tabwidget_tabbar > frmReportWizard/lstReports"));
        }
        if (where == "frmForkInspection") {
            // Back from the report view, the truck grid has the focus and shows its current cell;
            // Shift+Tab goes on from there, and Esc and the Alt keys work.
            reach("frmCustData");
            auto* customer = road::loaded<frmCustData>(Window::frmCustData);
            focusOnControl(customer->cmdForkInsp);
            QTest::keyClick(customer->cmdForkInsp, Qt::Key_Space);
            auto* fork = road::loaded<frmForkInspection>(Window::frmForkInspection);
            QCoreApplication::processEvents();
            focusOnControl(fork->cmdSpreadsheet);
            QTest::keyClick(fork->cmdSpreadsheet, Qt::Key_Space);
            QVERIFY(fork->reportShown());
            QTest::keyClick(focus(), Qt::Key_Escape);
            QCoreApplication::processEvents();
            QVERIFY(!fork->reportShown());
            QCOMPARE(describe(focus()), QString("frmForkInspection/fplstTrucks"));
            QVERIFY(fork->fplstTrucks->currentIndex().isValid());
            QTest::keyClick(focus(), Qt::Key_Backtab, Qt::ShiftModifier);
            QVERIFY2(fork->isAncestorOf(focus()), qPrintable(describe(focus())));
            QTest::keyClick(focus(), Qt::Key_S, Qt::AltModifier);
            QTRY_VERIFY(fork->reportShown());
            QTest::keyClick(focus(), Qt::Key_Escape);
            QTest::keyClick(focus(), Qt::Key_Escape);
            qt::settle();
            QVERIFY(!XwWindows::loaded(Window::frmForkInspection));
        }
        if (where == "frmCustFind") {
            // Opened without a Tab pressed in the frame yet, the box it gives the focus to shows it.
            m_start->cmdQuote_Click();
            auto* find = road::loaded<frmCustFind>(Window::frmCustFind);
            QCoreApplication::processEvents();
            QCOMPARE(describe(focus()), QString("frmCustFind/cboCustomer"));
            const QImage focused = find->cboCustomer->grab().toImage();
            find->txtCustomer->setFocus();
            QCoreApplication::processEvents();
            QVERIFY2(find->cboCustomer->grab().toImage() != focused, "no focus frame on the customer box");
            // Typing still finds the customer.
            find->cboCustomer->setFocus();
            QTest::keyClicks(find->cboCustomer, "Acme");
            QCOMPARE(find->cboCustomer->currentText(), QString("Acme Warehousing"));
        }
    }

    // Each window draws where its focus is from its opening, before any Tab: the control the
    // window gives the focus to shows it.
    void focusDrawnOnOpening_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("start window") << "frmStart";
        QTest::newRow("chain window") << "frmChainSel";
        QTest::newRow("OEM lookup, its grid after a search") << "frmOEMparts";
        QTest::newRow("report wizard, its tab bar") << "frmReportWizard";
        QTest::newRow("address for the cover letter") << "frmGetAddress";
        QTest::newRow("help window") << "frmHelp";
    }
    void focusDrawnOnOpening()
    {
        QFETCH(QString, where);
        QString seen;
        auto look = [&seen] {
            QWidget* f = QApplication::focusWidget();
            seen = describe(f) + (drawsFocus(f) ? "" : " (focus not drawn)");
        };
        // A modal window is looked at while it is open.
        XwWindows::setModalRunner([&look](QDialog& d) {
            d.open();
            d.activateWindow();
            if (QTest::qWaitFor([&d] { return QApplication::activeWindow() == &d; }))
                look();
            d.reject();
            return 0;
        });
        if (where == "frmStart") {
            look();
            QCOMPARE(seen, QString("frmStart/cmdQuote"));
        } else if (where == "frmChainSel") {
            reach("frmJobForm");
            XwWindows::show(Window::frmChainSel);
            QCoreApplication::processEvents();
            look();
            QVERIFY2(seen.startsWith("frmChainSel/") && !seen.endsWith("(focus not drawn)"), qPrintable(seen));
        } else if (where == "frmOEMparts") {
            namespace p = db::priceoem;
            db::insertRows(m_conn, p::table, {p::Mfr, p::PartNo, p::Price, p::Description}, {{"TVN", "1000030", 12.5, "Seal kit"}});
            XwWindows::show(Window::frmOEMparts);
            auto* oem = road::loaded<frmOEMparts>(Window::frmOEMparts);
            QCoreApplication::processEvents();
            closeDropDowns();
            oem->cboMfr->setEditText("TVN");
            focusOnControl(oem->txtPartNum);
            // Tab enters the description over the result grid, which searches.
            QTest::keyClicks(oem->txtPartNum, "1000030");
            QTest::keyClick(oem->txtPartNum, Qt::Key_Tab);
            QCoreApplication::processEvents();
            QCOMPARE(oem->txtDescrip->text(), QString("Seal kit"));
            look();
            QCOMPARE(seen, QString("frmOEMparts/txtDescrip"));
        } else if (where == "frmReportWizard") {
            m_start->mnuReports->trigger();
            QCOMPARE(seen, QString("frmReportWizard/qt_tabwidget_tabbar"));
        } else if (where == "frmGetAddress") {
            XwWindows::showModal(Window::frmGetAddress);
            QVERIFY2(seen.startsWith("frmGetAddress/") && !seen.endsWith("(focus not drawn)"), qPrintable(seen));
        } else if (where == "frmHelp") {
            m_start->mnuContents->trigger();
            frmHelp* help = ContextIDs::helpWindow();
            QVERIFY(help);
            help->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(help));
            QCoreApplication::processEvents();
            look();
            QCOMPARE(seen, QString("frmHelp/txtTopic"));
            ContextIDs::HelpQuit();
        }
    }

    // The confidential terms from the keyboard: Tab reaches the wrench picture, which then draws
    // its focus frame, and Space or Enter opens the access-code panel with the focus in its box.
    void confidentialTermsByKeyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Enter") << int(Qt::Key_Return);
    }
    void confidentialTermsByKeyboard()
    {
        QFETCH(int, key);
        reach("frmCustData");
        auto* customer = road::loaded<frmCustData>(Window::frmCustData);
        const QImage plain = customer->imgKey->grab().toImage();
        for (int i = 0; i < 40 && focus() != customer->imgKey; ++i)
            QTest::keyClick(focus(), Qt::Key_Tab);
        QCOMPARE(describe(focus()), QString("frmCustData/imgKey"));
        QVERIFY2(customer->imgKey->grab().toImage() != plain, "no focus frame");
        QTest::keyClick(customer->imgKey, Qt::Key(key));
        QVERIFY(customer->fraPassword->isVisible());
        QCOMPARE(describe(focus()), QString("frmCustData/txtPassword"));
    }

    // The menus the port put into the menu bar take letters that no button of their window has.
    void menuLettersOfTheirOwn_data()
    {
        QTest::addColumn<int>("window");
        QTest::newRow("frmQuoteSel") << int(Window::frmQuoteSel);
        QTest::newRow("frmStatusGraph") << int(Window::frmStatusGraph);
        QTest::newRow("frmPMselect") << int(Window::frmPMselect);
        QTest::newRow("frmCustmJob") << int(Window::frmCustmJob);
        QTest::newRow("frmCJupdate") << int(Window::frmCJupdate);
        QTest::newRow("frmDescEdit") << int(Window::frmDescEdit);
        QTest::newRow("frmAppointment") << int(Window::frmAppointment);
    }

    void menuLettersOfTheirOwn()
    {
        QFETCH(int, window);
        QWidget* w = XwWindows::show(Window(window));
        QVERIFY(w);
        QCoreApplication::processEvents();
        QHash<QChar, QString> buttons;
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
            if (b->isVisibleTo(w) && !mnemonic(b->text()).isNull())
                buttons.insert(mnemonic(b->text()), b->text());
        QStringList clashes;
        for (QAction* a : m_frame->menuBar()->actions()) {
            const QChar letter = mnemonic(a->text());
            if (!letter.isNull() && buttons.contains(letter))
                clashes << a->text() + " / " + buttons.value(letter);
        }
        QCOMPARE(clashes, QStringList());
    }

    // New Quote (Alt+Q) and Recall Proposal replace the proposal being built: while it holds a job
    // not saved with it they ask first, No the default (the proposal and its windows stay); Yes,
    // or no such job, goes on at once.
    void newProposalAsksWhileAJobIsUnsaved_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("job");
        QTest::addColumn<bool>("yes");
        for (const char* way : {"New Quote", "Recall Proposal"}) {
            QTest::newRow(qPrintable(QString("%1, unsaved job, No").arg(way))) << way << true << false;
            QTest::newRow(qPrintable(QString("%1, unsaved job, Yes").arg(way))) << way << true << true;
            QTest::newRow(qPrintable(QString("%1, no job").arg(way))) << way << false << false;
        }
    }
    void newProposalAsksWhileAJobIsUnsaved()
    {
        QFETCH(QString, way);
        QFETCH(bool, job);
        QFETCH(bool, yes);
        if (job) {
            unsavedQuickProposal();
            QVERIFY(bringForward("frmStart"));
        }
        const int boxesBefore = m_fakes->messages.count();
        if (yes)
            m_fakes->messages.answer(platform::Answer::Yes);
        const bool newQuote = way == "New Quote";
        const Window opens = newQuote ? Window::frmCustFind : Window::frmQuoteSel;
        if (newQuote)
            altKey(Qt::Key_Q);
        else
            m_start->mnuRecall->trigger();
        qt::settle();
        // The recall window may say more (no proposals to recall): the question comes first.
        const QString question = QString("The proposal being built holds a job that has not been saved.\n\n")
                                 + (newQuote ? "Start a new proposal" : "Recall another proposal") + " and lose it?";
        const QStringList said = m_fakes->messages.texts().mid(boxesBefore);
        QCOMPARE(said.value(0) == question, job);
        QCOMPARE(said.count(question), job ? 1 : 0);
        if (job) {
            const auto box = m_fakes->messages.boxes().at(boxesBefore);
            QCOMPARE(box.buttons, platform::Buttons::YesNo);
            QCOMPARE(box.defaultButton, 1);
        }
        const bool goesOn = !job || yes;
        QCOMPARE(XwWindows::loaded(opens) != nullptr, goesOn);
        QCOMPARE(XwSupprt::ProposalJobsUnsaved(), !goesOn);
        if (!goesOn) {
            QCOMPARE(frontName(), QString("frmStart"));
            QVERIFY(XwWindows::loaded(Window::frmServOp));
        }
    }

    // Tab leaves a box of several lines for the next control, and types no tab into it.
    void tabLeavesNoteBoxes_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("window");
        QTest::addColumn<QString>("box");
        QTest::newRow("job notes") << "frmJobForm" << int(Window::frmJobForm) << "txtInst";
        QTest::newRow("customer comments") << "frmCustData" << int(Window::frmCustData) << "txtComments";
        QTest::newRow("confidential comments") << "frmCustData" << int(Window::frmCustConfid) << "txtComments";
    }
    void tabLeavesNoteBoxes()
    {
        QFETCH(QString, from);
        QFETCH(int, window);
        QFETCH(QString, box);
        reach(from);
        QWidget* w = XwWindows::show(Window(window));
        QVERIFY(w);
        auto* notes = w->findChild<QPlainTextEdit*>(box);
        QVERIFY(notes);
        showPageOf(notes);
        focusOnControl(notes);
        QCOMPARE(focus(), notes);
        const QString before = notes->toPlainText();
        QTest::keyClicks(notes, "Worn");
        QTest::keyClick(notes, Qt::Key_Tab);
        QVERIFY2(focus() != notes && w->isAncestorOf(focus()), qPrintable(describe(focus())));
        QVERIFY(!notes->toPlainText().contains('\t'));
        QVERIFY(notes->toPlainText().contains("Worn"));
        QTest::keyClick(focus(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focus(), notes);
    }

    // After a visit to the start window (Ctrl+Tab, a click), a window that closes hands the front back to the
    // window it was opened from: the job list after each job window's SAVE, the operation window
    // after the job list's Return.
    void closingHandsBackToTheOpener()
    {
        reach("frmJobDescrip");
        auto* list = road::loaded<frmJobDescrip>(Window::frmJobDescrip);
        for (int round = 0; round < 2; ++round) {
            list->grdDesc_Click(round + 1);
            auto* job = road::loaded<frmJobForm>(Window::frmJobForm);
            QCoreApplication::processEvents();
            QVERIFY(bringForward("frmStart"));
            QVERIFY(bringForward("frmJobForm"));
            job->SSTab1->setCurrentIndex(frmJobForm::LaborNotes);
            job->txtHours2->setText("2");
            focusOnControl(job->cmdExit);
            QTest::keyClick(job->cmdExit, Qt::Key_Space);
            qt::settle();
            QVERIFY(!XwWindows::loaded(Window::frmJobForm));
            QCOMPARE(frontName(), QString("frmJobDescrip"));
            QVERIFY2(list->isAncestorOf(focus()), qPrintable(describe(focus())));
        }
        QVERIFY(bringForward("frmStart"));
        QVERIFY(bringForward("frmJobDescrip"));
        focusOnControl(list->cmdExit);
        QTest::keyClick(list->cmdExit, Qt::Key_Space);
        qt::settle();
        QCOMPARE(frontName(), QString("frmServOp"));
        QVERIFY2(XwWindows::loaded(Window::frmServOp)->isAncestorOf(focus()), qPrintable(describe(focus())));
    }

    // Ctrl+Tab to the start window and Ctrl+Tab back: the window comes back with the focus in the
    // control the clerk left, not in the next one.
    void ctrlTabBackKeepsTheControl_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::newRow("operation window, Jobs") << "frmServOp" << "cmdJobs";
        QTest::newRow("customer window, Quote Repairs") << "frmCustData" << "cmdQuoteRepairs";
    }
    void ctrlTabBackKeepsTheControl()
    {
        QFETCH(QString, window);
        QFETCH(QString, control);
        reach(window);
        closeDropDowns();
        QCOMPARE(frontName(), window);
        auto* button = front()->findChild<QPushButton*>(control);
        QVERIFY(button);
        showPageOf(button);
        focusOnControl(button);
        auto ctrlTab = [this] {
            QTest::keyPress(focus(), Qt::Key_Control);
            QTest::keyClick(focus(), Qt::Key_Tab, Qt::ControlModifier);
            QTest::keyRelease(focus(), Qt::Key_Control);
            qt::settle();
        };
        for (int round = 0; round < 2; ++round) {
            ctrlTab();
            QCOMPARE(frontName(), QString("frmStart"));
            ctrlTab();
            QCOMPARE(frontName(), window);
            QCOMPARE(describe(focus()), window + "/" + control);
        }
    }

    // The job window reached on the clerk's road, the focus in its hours box or else where it
    // opened (the parts grid).
    frmJobForm* jobWindowAt(bool hours)
    {
        reach("frmJobForm");
        auto* job = road::loaded<frmJobForm>(Window::frmJobForm);
        if (hours) {
            job->SSTab1->setCurrentIndex(frmJobForm::LaborNotes);
            focusOnControl(job->txtHours2);
        }
        return job;
    }

    // A job window brought forward by New Quote on the start window has the focus where the clerk
    // left it: a typed digit lands there.
    void jobWindowBroughtForwardKeepsItsFocus_data()
    {
        QTest::addColumn<bool>("hours");
        QTest::newRow("hours box") << true;
        QTest::newRow("parts grid") << false;
    }
    void jobWindowBroughtForwardKeepsItsFocus()
    {
        QFETCH(bool, hours);
        frmJobForm* job = jobWindowAt(hours);
        const QPointer<QWidget> had = focus();
        QVERIFY(had && job->isAncestorOf(had));
        const QString where = describe(had);
        QVERIFY(bringForward("frmStart"));
        altKey(Qt::Key_Q);
        QCOMPARE(frontName(), QString("frmJobForm"));
        QCOMPARE(describe(focus()), where);
        if (hours) {
            job->txtHours2->selectAll();
            QTest::keyClick(focus(), Qt::Key_3);
            QCOMPARE(job->txtHours2->text(), QString("3"));
        }
    }

    // Ctrl+Tab away from a job window and back: the focus is where the clerk left it.
    void jobWindowVisitedWithCtrlTabKeepsItsFocus_data()
    {
        QTest::addColumn<bool>("hours");
        QTest::newRow("hours box") << true;
        QTest::newRow("parts grid") << false;
    }
    void jobWindowVisitedWithCtrlTabKeepsItsFocus()
    {
        QFETCH(bool, hours);
        jobWindowAt(hours);
        const QString where = describe(focus());
        for (const QString& next : {QString("frmJobDescrip"), QString("frmJobForm")}) {
            QTest::keyPress(focus(), Qt::Key_Control);
            QTest::keyClick(focus(), Qt::Key_Tab, Qt::ControlModifier);
            QTest::keyRelease(focus(), Qt::Key_Control);
            qt::settle();
            QCOMPARE(frontName(), next);
        }
        QCOMPARE(describe(focus()), where);
    }
};

XW_TEST_MAIN(tst_childFocus, true)
#include "tst_childFocus.moc"
