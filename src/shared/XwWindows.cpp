#include "XwWindows.h"

#include "platform/FocusReturn.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <iterator>
#include <utility>

namespace XwWindows {

namespace {

// The windows' names, in the order of the enumeration.
constexpr std::pair<Window, const char*> kNames[] = {
    {Window::frmAbout, "frmAbout"},
    {Window::frmAppointment, "frmAppointment"},
    {Window::frmApptSchd, "frmApptSchd"},
    {Window::frmBudgetPM, "frmBudgetPM"},
    {Window::frmCJupdate, "frmCJupdate"},
    {Window::frmChainSel, "frmChainSel"},
    {Window::frmContactData, "frmContactData"},
    {Window::frmConversion, "frmConversion"},
    {Window::frmCustConfid, "frmCustConfid"},
    {Window::frmCustData, "frmCustData"},
    {Window::frmCustFind, "frmCustFind"},
    {Window::frmCustmJob, "frmCustmJob"},
    {Window::frmDescEdit, "frmDescEdit"},
    {Window::frmDlrInfo, "frmDlrInfo"},
    {Window::frmDlrLineItem, "frmDlrLineItem"},
    {Window::frmDlrPMparts, "frmDlrPMparts"},
    {Window::frmF1Cal, "frmF1Cal"},
    {Window::frmForkInspection, "frmForkInspection"},
    {Window::frmForkSel, "frmForkSel"},
    {Window::frmGetAddress, "frmGetAddress"},
    {Window::frmItemRpt, "frmItemRpt"},
    {Window::frmJobCust, "frmJobCust"},
    {Window::frmJobDescrip, "frmJobDescrip"},
    {Window::frmJobForm, "frmJobForm"},
    {Window::frmLineItem, "frmLineItem"},
    {Window::frmNbrSearch, "frmNbrSearch"},
    {Window::frmOEMparts, "frmOEMparts"},
    {Window::frmObjViewr, "frmObjViewr"},
    {Window::frmOptions, "frmOptions"},
    {Window::frmPMPartList, "frmPMPartList"},
    {Window::frmPMSeries, "frmPMSeries"},
    {Window::frmPMjob, "frmPMjob"},
    {Window::frmPMselect, "frmPMselect"},
    {Window::frmPerUpdates, "frmPerUpdates"},
    {Window::frmQuoteSel, "frmQuoteSel"},
    {Window::frmReman, "frmReman"},
    {Window::frmReportWizard, "frmReportWizard"},
    {Window::frmServOp, "frmServOp"},
    {Window::frmSplash, "frmSplash"},
    {Window::frmStart, "frmStart"},
    {Window::frmStatusGraph, "frmStatusGraph"},
    {Window::frmTireSel, "frmTireSel"},
    {Window::frmTruckCapacity, "frmTruckCapacity"},
    {Window::frmTruckData, "frmTruckData"},
    {Window::frmTrvlTran, "frmTrvlTran"},
    {Window::frmTxControl, "frmTxControl"},
    {Window::frmVKT, "frmVKT"},
    {Window::frmallexp, "frmallexp"},
    {Window::frmallimp, "frmallimp"},
};

constexpr bool namesInOrder()
{
    for (std::size_t i = 0; i < std::size(kNames); ++i)
        if (std::size_t(kNames[i].first) != i)
            return false;
    return std::size(kNames) == std::size_t(Window::frmallimp) + 1;
}
static_assert(namesInOrder(), "every window has its name, in the enumeration's order");

struct Entry
{
    Kind kind = Kind::Child;
    Factory factory;
};

void focusBack(QMdiArea* area, const QPointer<QWidget>& had, const QPointer<QWidget>& closed, bool handOn);
void keepFocusThroughStateChange(QMdiSubWindow* sub);
QPointer<QWidget> openedFrom(const QWidget* window);
int shownCount();

// Notes which windows were asked to close: a closed window lingers until its deferred deletion.
class CloseWatcher : public QObject
{
public:
    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        if (ev->type() == QEvent::Close) {
            obj->setProperty("xwCloseRequested", true);
            // Once the frame has brought the window under it forward, that window has the focus
            // again in the control that had it.
            if (auto* sub = qobject_cast<QMdiSubWindow*>(obj))
                if (QMdiArea* area = sub->mdiArea()) {
                    // Only the window in front hands the front on, and only when the program does
                    // not show another window itself meanwhile.
                    const bool front = area->activeSubWindow() == sub;
                    QTimer::singleShot(0, area, [area, had = openedFrom(sub->widget()), closed = QPointer<QWidget>(sub),
                                                 front, shows = shownCount()] {
                        focusBack(area, had, closed, front && shows == shownCount());
                    });
                }
        }
        else if (ev->type() == QEvent::Show)
            obj->setProperty("xwCloseRequested", QVariant());
        else if (ev->type() == QEvent::WindowStateChange)
            if (auto* sub = qobject_cast<QMdiSubWindow*>(obj))
                keepFocusThroughStateChange(sub);
        return false;
    }
};

struct Registry
{
    QHash<Window, Entry> entries;
    QHash<Window, QPointer<QWidget>> windows;
    QPointer<QMdiArea> area;
    ModalRunner runner;
    QStringList log;
    CloseWatcher watcher;
    // The control each child window had the focus in while it was in front.
    QHash<const QWidget*, QPointer<QWidget>> lastFocus;
    // The control that had the focus when a window was opened.
    QHash<const QWidget*, QPointer<QWidget>> openedFrom;
    // The child windows as they came to the front, the latest first.
    QList<QPointer<QWidget>> fronts;
    // How many times the program showed a window.
    int shows = 0;
    // The control each window keeps while its subwindow changes state (maximised or not).
    QHash<const QWidget*, QPointer<QWidget>> pinned;
    QMetaObject::Connection activation;
    bool focusing = false;
};

Registry& reg()
{
    static Registry r;
    return r;
}

bool isGone(QWidget* w)
{
    if (!w)
        return true;
    QWidget* outer = subWindowOf(w) ? static_cast<QWidget*>(subWindowOf(w)) : w;
    const bool closing = w->property("xwCloseRequested").toBool() || outer->property("xwCloseRequested").toBool();
    return closing && outer->isHidden();
}

// The child window of the frame a control is in, or nullptr.
QWidget* childWindowOf(QWidget* control)
{
    for (QWidget* w = control; w; w = w->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
            return sub->widget() == w ? w : nullptr;
    return nullptr;
}

// Notes the control that gets the focus in the child window in front.
void noteFocus(QWidget*, QWidget* now)
{
    QWidget* window = childWindowOf(now);
    if (reg().pinned.contains(window))
        return;
    const QMdiSubWindow* sub = subWindowOf(window);
    if (window && sub && sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub)
        reg().lastFocus.insert(window, now);
}

// A subwindow that changes between maximised and normal hides for a moment, and Qt hands the
// focus in it on to the next control. The control the clerk was in stays the one noted for the
// window, and takes the focus back when the window comes forward.
void keepFocusThroughStateChange(QMdiSubWindow* sub)
{
    QWidget* window = sub->widget();
    if (!window || reg().pinned.contains(window))
        return;
    QWidget* now = QApplication::focusWidget();
    const QPointer<QWidget> control = now && window->isAncestorOf(now) ? now : reg().lastFocus.value(window).data();
    if (!control)
        return;
    reg().pinned.insert(window, control);
    QTimer::singleShot(0, window, [window, control] {
        reg().pinned.remove(window);
        // A window that went behind keeps the clerk's control for its next coming forward.
        const QMdiSubWindow* front = reg().area ? reg().area->activeSubWindow() : nullptr;
        if (control && (!front || front->widget() != window))
            reg().lastFocus.insert(window, control);
    });
}

int shownCount()
{
    return reg().shows;
}

QPointer<QWidget> openedFrom(const QWidget* window)
{
    return reg().openedFrom.value(window);
}

// A child window that is still there to take the front.
bool canComeForward(const QWidget* window)
{
    const QMdiSubWindow* sub = subWindowOf(window);
    return window && sub && sub->isVisible() && !isGone(const_cast<QWidget*>(window));
}

// The window that takes the front when one closes: the one it was opened from, while that is
// still there; else the one the clerk had in front before. The area's own choice goes by its
// history of activations, which a Ctrl+Tab visit leaves pointing at the window visited.
QWidget* windowToComeBack(const QPointer<QWidget>& had)
{
    if (QWidget* opener = childWindowOf(had); canComeForward(opener))
        return opener;
    for (const QPointer<QWidget>& window : reg().fronts)
        if (canComeForward(window))
            return window;
    return nullptr;
}

// The window in front after another closed (see windowToComeBack()): the control that had the
// focus when the closed one opened (when it is in this window), else the one it had last, else as
// focusInto(). When the closed window was not in front, or the program has shown another since,
// the window in front stays; so does one whose close was refused.
void focusBack(QMdiArea* area, const QPointer<QWidget>& had, const QPointer<QWidget>& closed, bool handOn)
{
    if (closed && closed->isVisible())
        handOn = false;
    if (QWidget* back = handOn ? windowToComeBack(had) : nullptr)
        if (QMdiSubWindow* backSub = subWindowOf(back); backSub && area->activeSubWindow() != backSub)
            area->setActiveSubWindow(backSub);
    QMdiSubWindow* sub = area->activeSubWindow();
    QWidget* window = sub ? sub->widget() : nullptr;
    if (!window)
        return;
    for (QWidget* control : {had.data(), reg().lastFocus.value(window).data()}) {
        if (control && window->isAncestorOf(control) && platform::canTakeFocus(control)) {
            platform::focusOn(control);
            return;
        }
    }
    focusInto(window);
}

void runFormLoad(QWidget* w)
{
    if (auto* loadable = dynamic_cast<Loadable*>(w))
        loadable->Form_Load();
}

} // namespace

QString nameOf(Window window)
{
    return QString::fromLatin1(kNames[std::size_t(window)].second);
}

LinkMissing::LinkMissing(Window window, const char* link)
    : std::logic_error(QStringLiteral("Window %1 does not offer %2.").arg(nameOf(window), QString::fromLatin1(link)).toStdString())
{
}

void registerWindow(Window window, Kind kind, Factory factory)
{
    reg().entries.insert(window, {kind, std::move(factory)});
}

void unregisterWindow(Window window)
{
    reg().entries.remove(window);
}

bool isRegistered(Window window)
{
    return reg().entries.contains(window);
}

void setMdiArea(QMdiArea* area)
{
    Registry& r = reg();
    QObject::disconnect(r.activation);
    r.area = area;
    if (!area)
        return;
    r.activation = QObject::connect(area, &QMdiArea::subWindowActivated, area, [](QMdiSubWindow* sub) {
        if (!sub || !sub->widget())
            return;
        QList<QPointer<QWidget>>& fronts = reg().fronts;
        fronts.removeAll(QPointer<QWidget>(sub->widget()));
        fronts.removeAll(QPointer<QWidget>());
        fronts.prepend(sub->widget());
        focusInto(sub->widget());
    });
    static const bool noting = [] {
        if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
            QObject::connect(app, &QApplication::focusChanged, app, &noteFocus);
        return true;
    }();
    Q_UNUSED(noting);
}

void focusInto(QWidget* window, bool opening)
{
    Registry& r = reg();
    if (!window || !window->isVisible() || r.focusing)
        return;
    r.focusing = true;
    auto valid = [window](QWidget* control) -> QWidget* {
        return control && window->isAncestorOf(control) && platform::canTakeFocus(control) ? control : nullptr;
    };
    const auto* named = dynamic_cast<const FirstFocus*>(window);
    QWidget* target = nullptr;
    if (opening && named)
        target = valid(named->firstFocus());
    // A window whose state changed as it came forward (Ctrl+Tab between maximised windows) has
    // had its focus handed on to the next control meanwhile: the clerk's control comes first.
    if (!target)
        target = valid(r.pinned.value(window));
    if (!target)
        target = valid(QApplication::focusWidget());
    if (!target)
        target = valid(r.lastFocus.value(window));
    if (!target)
        target = valid(window->focusWidget());
    if (!target && named)
        target = valid(named->firstFocus());
    if (!target)
        target = platform::firstControl(window);
    if (target)
        platform::focusOn(target);
    r.focusing = false;
}

QMdiArea* mdiArea()
{
    return reg().area;
}

QMdiSubWindow* subWindowOf(const QWidget* window)
{
    return window ? qobject_cast<QMdiSubWindow*>(window->parentWidget()) : nullptr;
}

QWidget* loaded(Window window)
{
    auto it = reg().windows.find(window);
    if (it == reg().windows.end())
        return nullptr;
    if (isGone(it.value())) {
        reg().windows.erase(it);
        return nullptr;
    }
    return it.value();
}

QMdiSubWindow* adopt(Window window, QWidget* widget, Kind kind)
{
    Registry& r = reg();
    widget->setAttribute(Qt::WA_DeleteOnClose);
    widget->installEventFilter(&r.watcher);
    r.windows.insert(window, widget);
    QObject::connect(widget, &QObject::destroyed, [widget] {
        reg().lastFocus.remove(widget);
        reg().openedFrom.remove(widget);
    });
    if (kind != Kind::Child || !r.area)
        return nullptr;
    // The original's child windows have no control box: a caption only. A window that wants no
    // caption either says so with the property xwFrameless.
    Qt::WindowFlags flags = Qt::SubWindow | Qt::CustomizeWindowHint;
    if (!widget->property("xwFrameless").toBool())
        flags |= Qt::WindowTitleHint;
    else
        flags |= Qt::FramelessWindowHint;
    QMdiSubWindow* sub = r.area->addSubWindow(widget, flags);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->installEventFilter(&r.watcher);
    sub->hide();
    return sub;
}

QWidget* load(Window window)
{
    if (QWidget* w = loaded(window))
        return w;
    auto it = reg().entries.constFind(window);
    if (it == reg().entries.constEnd())
        return nullptr;
    const QPointer<QWidget> had = QApplication::focusWidget();
    QWidget* w = it->factory();
    if (!w)
        return nullptr;
    if (w->objectName().isEmpty())
        w->setObjectName(nameOf(window));
    reg().openedFrom.insert(w, had);
    adopt(window, w, it->kind);
    runFormLoad(w);
    // A load handling may end the window again (or the program).
    return loaded(window);
}

QWidget* show(Window window)
{
    QWidget* w = load(window);
    if (!w)
        return nullptr;
    reg().log << nameOf(window);
    ++reg().shows;
    if (QMdiSubWindow* sub = subWindowOf(w)) {
        const bool opening = !w->property("xwOpened").toBool();
        w->setProperty("xwOpened", true);
        // Brought forward again, it gets back the control the clerk left it in, whatever the area
        // and the subwindow do with the focus while it comes forward.
        const QPointer<QWidget> had = opening ? nullptr : reg().lastFocus.value(w);
        reg().pinned.insert(w, had);
        sub->show();
        w->show();
        sub->raise();
        if (reg().area)
            reg().area->setActiveSubWindow(sub);
        reg().pinned.remove(w);
        if (had && w->isAncestorOf(had) && platform::canTakeFocus(had))
            platform::focusOn(had);
        else
            focusInto(w, opening);
    } else {
        w->show();
        w->raise();
        w->activateWindow();
    }
    return w;
}

QWidget* create(Window window)
{
    auto it = reg().entries.constFind(window);
    if (it == reg().entries.constEnd())
        return nullptr;
    QWidget* w = it->factory();
    if (w && w->objectName().isEmpty())
        w->setObjectName(nameOf(window));
    return w;
}

int runModal(QDialog& dialog)
{
    reg().log << dialog.objectName();
    const platform::FocusReturn focusBack;
    return reg().runner ? reg().runner(dialog) : dialog.exec();
}

int showModal(Window window)
{
    auto it = reg().entries.constFind(window);
    if (it == reg().entries.constEnd())
        return -1;
    QDialog* dlg = qobject_cast<QDialog*>(load(window));
    if (!dlg)
        return -1;
    reg().log << nameOf(window);
    const QPointer<QDialog> guard(dlg);
    const platform::FocusReturn focusBack;
    const int result = reg().runner ? reg().runner(*dlg) : dlg->exec();
    if (guard && guard->isHidden())
        unload(window);
    return result;
}

void unload(Window window)
{
    QWidget* w = loaded(window);
    if (!w)
        return;
    QMdiSubWindow* sub = subWindowOf(w);
    if (sub ? sub->close() : w->close())
        reg().windows.remove(window);
}

QList<Window> loadedWindows()
{
    QList<Window> windows;
    for (auto it = reg().windows.constBegin(); it != reg().windows.constEnd(); ++it)
        if (!isGone(it.value()))
            windows << it.key();
    return windows;
}

QStringList loadedNames()
{
    QStringList names;
    for (auto it = reg().windows.constBegin(); it != reg().windows.constEnd(); ++it)
        if (!isGone(it.value()))
            names << it.value()->objectName();
    return names;
}

void setModalRunner(ModalRunner runner)
{
    reg().runner = std::move(runner);
}

QStringList shownLog()
{
    return reg().log;
}

void clearShownLog()
{
    reg().log.clear();
}

} // namespace XwWindows
