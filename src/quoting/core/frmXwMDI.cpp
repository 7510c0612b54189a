#include "frmXwMDI.h"
#include "Pictures.h"

#include "platform/Twips.h"
#include "XwSupprt.h"
#include "XwWindows.h"
#include "XwdeclrStartup.h"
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
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>

#include <algorithm>

XwMenuOwner::~XwMenuOwner() = default;

static QPointer<frmXwMDI> g_frame;

namespace {

// A menu left with Escape keeps the keys in the menu bar until a second Escape; its title stays
// lit meanwhile, as when its menu is open, so the keys are not lost to the eye.
class MenuBarStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override
    {
        if (element == CE_MenuBarItem && widget && widget->hasFocus() && (option->state & State_Selected)) {
            if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
                QStyleOptionMenuItem lit(*item);
                lit.state |= State_Sunken;
                QProxyStyle::drawControl(element, &lit, painter, widget);
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

} // namespace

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
    // The drawn-ahead picture: an SVG icon would be drawn at every size the platform asks for.
    setWindowIcon(QIcon(Pictures::draw(":/images/xwplus.svg", {48, 48})));
    m_area = new QMdiArea(this);
    m_area->setObjectName("mdiArea");
    m_area->setBackground(QColor(0xC0, 0xC0, 0xC0));
    // A window that closes hands the front to the one the user came from, not to the oldest.
    m_area->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    m_area->viewport()->installEventFilter(this);
    setCentralWidget(m_area);
    // There from the start, so that the frame's sizes count it.
    menuBar()->setObjectName("menuBar");
    auto* barStyle = new MenuBarStyle;
    barStyle->setParent(menuBar());
    menuBar()->setStyle(barStyle);
    connect(m_area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
        // A deactivated frame reports no active child: the menus stay as they are then.
        if (sub)
            showMenusOf(sub->widget());
        // After the close of a maximised child has put its own caption back.
        QTimer::singleShot(0, this, &frmXwMDI::captionFollowsFront);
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
    // Contents that scroll inside the child need the room they lack as well, measured without
    // the scroll bars that go once they fit.
    if (const QScrollArea* scroll = platform::contentsScrollArea(child); scroll && scroll->widget())
        grow += (scroll->widget()->minimumSizeHint() - scroll->maximumViewportSize()).expandedTo(QSize(0, 0));
    // Never past the screen: what does not fit then scrolls.
    if (const QScreen* screen = this->screen()) {
        const QSize decorations = frameGeometry().size() - size();
        const QSize room = screen->availableGeometry().size() - decorations - size();
        grow = grow.boundedTo(room.expandedTo(QSize(0, 0)));
    }
    if (grow.width() == 0 && grow.height() == 0)
        return;
    // It stays centred where it was, and on the screen.
    QRect wanted(geometry().topLeft() - QPoint(grow.width() / 2, grow.height() / 2), size() + grow);
    if (const QScreen* screen = this->screen()) {
        const QRect avail = screen->availableGeometry();
        const QPoint decorationCorner = geometry().topLeft() - frameGeometry().topLeft();
        const QSize decorations = frameGeometry().size() - size();
        QRect outer(wanted.topLeft() - decorationCorner, wanted.size() + decorations);
        outer.moveLeft(std::clamp(outer.left(), avail.left(), std::max(avail.left(), avail.right() + 1 - outer.width())));
        outer.moveTop(std::clamp(outer.top(), avail.top(), std::max(avail.top(), avail.bottom() + 1 - outer.height())));
        wanted.moveTopLeft(outer.topLeft() + decorationCorner);
    }
    setGeometry(wanted);
}

void frmXwMDI::captionFollowsFront()
{
    // A maximised child names itself in the frame's caption, " - [" and its caption after the
    // frame's own; a child in normal state does not.
    static const QRegularExpression childPart(QStringLiteral(" - \\[.*\\]$"));
    QString own = windowTitle();
    own.remove(childPart);
    const QMdiSubWindow* sub = m_area->activeSubWindow();
    const QString child = sub && sub->isMaximized() && sub->widget() ? sub->widget()->windowTitle() : QString();
    const QString caption = child.isEmpty() ? own : own + QStringLiteral(" - [") + child + QLatin1Char(']');
    if (caption != windowTitle())
        setWindowTitle(caption);
}

void frmXwMDI::closeEvent(QCloseEvent* event)
{
    // Through the frame's own close box: a proposal in progress is not lost unasked. The program's
    // other ends asked already.
    if (!Xwdeclr::ProgramEnded() && !Xwdeclr::MayEndProgram()) {
        event->ignore();
        return;
    }
    // The children go first, each with its own close handling.
    m_area->closeAllSubWindows();
    if (!m_area->subWindowList().isEmpty()) {
        event->ignore();
        return;
    }
    menuBar()->clear();
    event->accept();
}

void frmXwMDI::changeEvent(QEvent* event)
{
    // A maximised child that goes puts back the caption it found, even when another maximised
    // child is in front by then.
    if (event->type() == QEvent::WindowTitleChange)
        QTimer::singleShot(0, this, &frmXwMDI::captionFollowsFront);
    QMainWindow::changeEvent(event);
}

bool frmXwMDI::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_area->viewport() && event->type() == QEvent::MouseButtonDblClick)
        XwSupprt::OfferScreenPrint(this);
    return QMainWindow::eventFilter(watched, event);
}
