// Child windows in the frame and their grids on today's screens: every control of a window can be
// seen or scrolled to in a frame of 1024 x 768, and a grid keeps its price, total or quantity in
// view at the window's own size while its description takes the width that is left.
#include "QuotingFixture.h"
#include "proposals/JobWindowsFixture.h"

#include "CustomerWindows.h"
#include "LookupWindows.h"
#include "MaintenanceWindows.h"
#include "ProposalWindows.h"
#include "clsTruckFetcher.h"
#include "clsTruckModifier.h"
#include "db/CustJobIndexTable.h"
#include "db/CustomJobTable.h"
#include "db/TruckTable.h"
#include "fakes/ScopedFakes.h"
#include "frmJobCust.h"
#include "frmJobForm.h"
#include "frmXwMDI.h"
#include "platform/ProgramTitle.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTableView>
#include <QTest>
#include <QTextEdit>

#include <algorithm>

using Window = XwWindows::Window;
Q_DECLARE_METATYPE(XwWindows::Window)

namespace {

// The scroll area whose contents the widget is, or nullptr.
const QScrollArea* scrollAreaShowing(const QWidget* w)
{
    const QWidget* viewport = w->parentWidget();
    const auto* area = viewport ? qobject_cast<const QScrollArea*>(viewport->parentWidget()) : nullptr;
    return area && area->widget() == w ? area : nullptr;
}

// The part of the widget that shows in the frame's area, in the widget's own coordinates: each
// widget on the way clips what lies outside it.
QRect shownPart(const QWidget* widget, const QWidget* frameArea)
{
    QRect r = widget->rect();
    QPoint offset;
    for (const QWidget* w = widget; w != frameArea; w = w->parentWidget()) {
        if (!w)
            return {};
        r &= w->rect();
        r.translate(w->pos());
        offset += w->pos();
    }
    return (r & frameArea->rect()).translated(-offset);
}

// Whether some scroll position from 0 to the end shows the span [low, high] of the contents
// within the shown span [from, to] of the view; a span longer than the view fills it.
bool someScrollShows(int low, int high, int from, int to, int end)
{
    if (high - low > to - from)
        return std::max(0, low - from) <= std::min(end, high - to);
    return std::max(0, high - to) <= std::min(end, low - from);
}

// Whether a person can see the whole control in the frame's area, or bring it there by scrolling
// a window's scroll area.
bool reachable(const QWidget* control, const QWidget* frameArea)
{
    const QWidget* w = control;
    QRect r = control->rect();
    for (; !scrollAreaShowing(w); w = w->parentWidget()) {
        if (w == frameArea)
            return frameArea->rect().contains(r);
        if (!w->rect().contains(r))
            return false;
        r.translate(w->pos());
    }
    if (!w->rect().contains(r))
        return false;
    const QScrollArea* scroll = scrollAreaShowing(w);
    const QRect view = shownPart(scroll->viewport(), frameArea);
    const QSize end = (w->size() - scroll->viewport()->size()).expandedTo(QSize(0, 0));
    return !view.isEmpty() && someScrollShows(r.left(), r.right(), view.left(), view.right(), end.width())
           && someScrollShows(r.top(), r.bottom(), view.top(), view.bottom(), end.height());
}

// The scroll area's contents or the window that the control lies in.
const QWidget* containerOf(const QWidget* control, const QWidget* window)
{
    for (const QWidget* p = control->parentWidget(); p && p != window; p = p->parentWidget())
        if (scrollAreaShowing(p))
            return p;
    return window;
}

// Whether another control lies over the button's middle.
bool covered(const QWidget* button, const QWidget* window)
{
    const QWidget* container = containerOf(button, window);
    const QWidget* top = container->childAt(button->mapTo(container, button->rect().center()));
    return top && top != button && !button->isAncestorOf(top);
}

bool insideItemView(const QWidget* w, const QWidget* window)
{
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p))
            return true;
    return false;
}

// The controls a person works with that the window shows now.
QList<QWidget*> shownControls(QWidget* window)
{
    QList<QWidget*> out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)
                             || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QPlainTextEdit*>(w)
                             || qobject_cast<QTextEdit*>(w) || qobject_cast<QAbstractItemView*>(w);
        // The line edit of a combo box, spin box or grid editor is its owner's.
        if (!control || !w->isVisibleTo(window) || insideItemView(w, window))
            continue;
        if (qobject_cast<QLineEdit*>(w) && (qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QAbstractSpinBox*>(w->parentWidget())))
            continue;
        out << w;
    }
    return out;
}

void layOut()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

} // namespace

class tst_windowFit : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    std::optional<TestDatabase> m_tdb;
    QSqlDatabase m_db;
    std::unique_ptr<fakes::ScopedFakes> m_fakes;

    void addTruck(const QString& serial)
    {
        db::RecordSet rs = clsTruckFetcher(m_db).GetEmpty();
        rs.setValue(db::tbltruck::CustNo, "C1");
        rs.setValue(db::tbltruck::SerialNumber, serial);
        rs.setValue(db::tbltruck::BrandID, "TV");
        rs.setValue(db::tbltruck::ModelNo, "FG25");
        if (!clsTruckModifier(m_db).Save(rs))
            qFatal("truck not written");
    }

    void addLibraryJob()
    {
        db::insertRows(m_db, db::custjobindex::table, {db::custjobindex::JobNum, db::custjobindex::JobDescrip},
                       {{1, "Brake Overhaul"}, {2, "Mast Rebuild"}});
        namespace cj = db::customjob;
        db::insertRows(m_db, cj::table, {cj::JobNum, cj::Mfr, cj::PartNum, cj::Descrip, cj::Qty, cj::Price},
                       {{1, "TVN", "B-1", "Brake shoe", 2, 45.5}});
    }

    // Opens the window as its menu or button would, in the state the point of the table needs.
    QWidget* open(Window window)
    {
        Xwdeclr::AccountNumber = "C1";
        Xwdeclr::CustomerName = "Acme Lift";
        switch (window) {
        case Window::frmTruckData:
            addTruck("FG25N-10442");
            Xwdeclr::TruckSerial = "FG25N-10442";
            Xwdeclr::ShowTruckData();
            return XwWindows::loaded(window);
        case Window::frmJobForm:
            jw::chooseTruck();
            return &jw::openJob<frmJobForm>("TV12A0123");
        case Window::frmJobCust: {
            // The list of the dealer's custom jobs, shown over the job window.
            addLibraryJob();
            pf::newProposal("SN100", "Torvan", "FG25");
            auto* w = qobject_cast<frmJobCust*>(XwWindows::show(window));
            w->ShowCustomJobList();
            return w;
        }
        default:
            return XwWindows::show(window);
        }
    }

private slots:
    void initTestCase()
    {
        qt::useOwnHome(m_home);
        platform::setProgramTitle("Xwplus");
        customers::registerWindows();
        proposals::registerWindows();
        maintenance::registerWindows();
        LookupWindows::registerWindows();
    }

    void init()
    {
        qt::clearSettings();
        m_tdb.emplace();
        m_db = m_tdb->open();
        m_fakes = std::make_unique<fakes::ScopedFakes>();
        Xwdeclr::reset();
        jw::addCatalogue(m_db);
        pf::newProposal("SN100", "Torvan", "FG25");
    }

    void cleanup()
    {
        jw::closeAll();
        qt::settle();
        m_fakes.reset();
        m_db = QSqlDatabase();
        db::closeConnection();
        m_tdb.reset();
    }

    // ---- Every control within reach ------------------------------------------------------------

    void controlsWithinReach_data()
    {
        QTest::addColumn<Window>("window");
        QTest::newRow("frmTruckData") << Window::frmTruckData;
        QTest::newRow("frmForkInspection") << Window::frmForkInspection;
        QTest::newRow("frmJobForm") << Window::frmJobForm;
        QTest::newRow("frmJobCust, custom job list") << Window::frmJobCust;
        QTest::newRow("frmCustmJob") << Window::frmCustmJob;
        QTest::newRow("frmPMjob") << Window::frmPMjob;
        QTest::newRow("frmReman") << Window::frmReman;
        QTest::newRow("frmDlrLineItem") << Window::frmDlrLineItem;
        QTest::newRow("frmForkSel") << Window::frmForkSel;
        QTest::newRow("frmTireSel") << Window::frmTireSel;
    }
    void controlsWithinReach()
    {
        QFETCH(Window, window);
        frmXwMDI frame;
        // The frame as it starts, and as large as a screen of 1024 x 768 lets it be.
        for (const QSize size : {frame.size(), QSize(1024, 768)}) {
            frame.resize(size);
            frame.show();
            QVERIFY(QTest::qWaitForWindowExposed(&frame));
            QWidget* w = open(window);
            QVERIFY(w);
            QVERIFY(XwWindows::subWindowOf(w));
            layOut();
            const QWidget* area = frame.findChild<QMdiArea*>()->viewport();
            const QList<QWidget*> controls = shownControls(w);
            QVERIFY(!controls.isEmpty());
            QStringList outOfReach;
            for (const QWidget* c : controls)
                if (!reachable(c, area) || (qobject_cast<const QAbstractButton*>(c) && covered(c, w)))
                    outOfReach << c->objectName() + " " + c->metaObject()->className();
            QVERIFY2(outOfReach.isEmpty(), qPrintable(QString("frame %1 x %2: ").arg(size.width()).arg(size.height())
                                                      + outOfReach.join(", ")));
            jw::closeAll();
            m_tdb.reset();
            m_db = QSqlDatabase();
            db::closeConnection();
            m_tdb.emplace();
            m_db = m_tdb->open();
            jw::addCatalogue(m_db);
            pf::newProposal("SN100", "Torvan", "FG25");
        }
    }

    // ---- Prices in view ------------------------------------------------------------------------

    void priceInView_data()
    {
        QTest::addColumn<Window>("window");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<int>("price"); // the view's column that must show whole
        QTest::addColumn<int>("description"); // the view's column that takes what is left
        QTest::newRow("frmReman, cost and core") << Window::frmReman << "grdReman" << 4 << 1;
        QTest::newRow("frmTireSel, list price") << Window::frmTireSel << "F1Book1" << 2 << 1;
        QTest::newRow("frmCustmJob, price") << Window::frmCustmJob << "F1Book1" << 4 << 2;
        QTest::newRow("frmJobCust, total") << Window::frmJobCust << "F1Book1" << 4 << 1;
        QTest::newRow("frmPMjob, quantity") << Window::frmPMjob << "ssgBasicGrid" << 4 << 2;
        QTest::newRow("frmDlrLineItem, price") << Window::frmDlrLineItem << "ssgPMparts" << 3 << 2;
        QTest::newRow("frmLineItem, price") << Window::frmLineItem << "grdLineItems" << 3 << 2;
        QTest::newRow("frmJobForm, kit total") << Window::frmJobForm << "F1Book1_0" << 6 << 1;
    }
    void priceInView()
    {
        QFETCH(Window, window);
        QFETCH(QString, grid);
        QFETCH(int, price);
        QFETCH(int, description);
        if (window == Window::frmJobCust)
            pf::newProposal("SN100", "Torvan", "FG25");
        QWidget* w = window == Window::frmJobCust ? XwWindows::show(window) : open(window);
        QVERIFY(w);
        auto* view = w->findChild<QTableView*>(grid);
        QVERIFY(view);
        // The lookups' sheets show once something is chosen.
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(w->window()));
        layOut();
        const QHeaderView* header = view->horizontalHeader();
        const int left = header->sectionViewportPosition(price);
        QVERIFY2(left >= 0 && left + header->sectionSize(price) <= view->viewport()->width(),
                 qPrintable(QString("column %1 at %2 + %3, view %4").arg(price).arg(left).arg(header->sectionSize(price)).arg(view->viewport()->width())));

        const int narrow = header->sectionSize(description);
        w->window()->resize(w->window()->width() + 300, w->window()->height());
        layOut();
        QVERIFY2(header->sectionSize(description) >= narrow + 150,
                 qPrintable(QString("description %1, then %2").arg(narrow).arg(header->sectionSize(description))));
        QCOMPARE(header->sectionViewportPosition(price) + header->sectionSize(price) <= view->viewport()->width(), true);
    }
};

XW_TEST_MAIN(tst_windowFit, true)
#include "tst_windowFit.moc"
