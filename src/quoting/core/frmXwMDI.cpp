#include "frmXwMDI.h"

#include "platform/Twips.h"
#include "XwSupprt.h"
#include "XwWindows.h"
#include "platform/ScrollingContents.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>

#include <algorithm>

XwMenuOwner::~XwMenuOwner() = default;

static QPointer<frmXwMDI> g_frame;

// The frame's sizes are outer sizes, title bar and borders included, as the placement of its
// children counts on; Qt sizes a window without them.
static constexpr double kBorderTwips = 60;
static constexpr double kTitleTwips = 345;

static QSize clientSize(double outerWidth, double outerHeight)
{
    return Twips::size(outerWidth - 2 * kBorderTwips, outerHeight - 2 * kBorderTwips - kTitleTwips);
}


frmXwMDI::frmXwMDI(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName("frmXwMDI");
    setWindowTitle("Vi Doza ");
    setWindowIcon(QIcon(":/images/xwplus.svg"));
    m_area = new QMdiArea(this);
    m_area->setObjectName("mdiArea");
    m_area->setBackground(QColor(0xC0, 0xC0, 0xC0));
    // A window that closes hands the front to the one the user came from, not to the oldest.
    m_area->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    m_area->viewport()->installEventFilter(this);
    setCentralWidget(m_area);
    // There from the start, so that the frame's sizes count it.
    menuBar()->setObjectName("menuBar");
    connect(m_area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
        // A deactivated frame reports no active child: the menus stay as they are then.
        if (sub)
            showMenusOf(sub->widget());
    });
    resize(clientSize(9480, 6795));
    g_frame = this;
    XwWindows::setMdiArea(m_area);
}

frmXwMDI::~frmXwMDI()
{
    if (XwWindows::mdiArea() == m_area)
        XwWindows::setMdiArea(nullptr);
}

frmXwMDI* frmXwMDI::instance()
{
    return g_frame;
}

QSize frmXwMDI::minimumFrameSize()
{
    return clientSize(9600, 7200);
}

void frmXwMDI::Form_Load()
{
    setWindowState(Qt::WindowNoState);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect avail = screen->geometry();
        move(avail.left() + (avail.width() - width()) / 2, avail.top() + (avail.height() - height()) / 2);
    }
    // Only the normal window state is limited; maximised and minimised are not.
    setMinimumSize(minimumFrameSize());
    raise();
    show();
}

void frmXwMDI::showMenusOf(QWidget* child)
{
    QMenuBar* bar = menuBar();
    bar->clear();
    if (auto* owner = dynamic_cast<XwMenuOwner*>(child)) {
        for (QMenu* m : owner->frameMenus())
            bar->addMenu(m);
        for (QAction* a : owner->frameCommands())
            bar->addAction(a);
    }
}

void frmXwMDI::makeRoomFor(QWidget* child)
{
    QMdiSubWindow* sub = XwWindows::subWindowOf(child);
    if (!sub || sub->mdiArea() != m_area)
        return;
    sub->resize(sub->size().expandedTo(sub->minimumSizeHint()));
    if (windowState() != Qt::WindowNoState)
        return;
    // Sizes as laid out now: the menus just put into the menu bar included.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QWidget* view = m_area->viewport();
    const QPoint end = child->mapTo(view, QPoint(child->width(), child->height()));
    QSize grow(std::max(0, end.x() - view->width()), std::max(0, end.y() - view->height()));
    // Contents that scroll inside the child need the room they lack as well.
    if (const QScrollArea* scroll = platform::contentsScrollArea(child); scroll && scroll->widget())
        grow += (scroll->widget()->minimumSizeHint() - scroll->viewport()->size()).expandedTo(QSize(0, 0));
    if (grow.width() == 0 && grow.height() == 0)
        return;
    // It stays centred where it was.
    setGeometry(QRect(geometry().topLeft() - QPoint(grow.width() / 2, grow.height() / 2), size() + grow));
}

void frmXwMDI::closeEvent(QCloseEvent* event)
{
    // The children go first, each with its own close handling.
    m_area->closeAllSubWindows();
    if (!m_area->subWindowList().isEmpty()) {
        event->ignore();
        return;
    }
    menuBar()->clear();
    event->accept();
}

bool frmXwMDI::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_area->viewport() && event->type() == QEvent::MouseButtonDblClick)
        XwSupprt::OfferScreenPrint(this);
    return QMainWindow::eventFilter(watched, event);
}
