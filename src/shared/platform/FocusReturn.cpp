#include "FocusReturn.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>
#include <QTimer>

namespace platform {

namespace {

QMdiSubWindow* subWindowHolding(const QWidget* control)
{
    for (QWidget* w = control ? control->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
            return sub;
    return nullptr;
}

// The window a control belongs to: the child window of the frame, or the top-level window.
QWidget* windowOf(QWidget* control)
{
    if (QMdiSubWindow* sub = subWindowHolding(control))
        return sub->widget() ? sub->widget() : sub;
    return control ? control->window() : nullptr;
}

// Gives the focus again when the control's top-level window becomes active.
class LateActivation : public QObject
{
public:
    void arm(QWidget* control, Qt::FocusReason reason)
    {
        disarm();
        m_control = control;
        m_reason = reason;
        m_window = control->window();
        m_window->installEventFilter(this);
    }
    void disarm()
    {
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = nullptr;
        m_control = nullptr;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate && watched == m_window) {
            // A control the program chose after the hand-back (a search that puts the clerk back
            // into its box) keeps the focus.
            QPointer<QWidget> control = m_control;
            if (QWidget* later = m_window->focusWidget(); later && later != control && canTakeFocus(later))
                control = later;
            const Qt::FocusReason reason = m_reason;
            disarm();
            // After the frame has handed the front to the child it chose itself.
            QTimer::singleShot(0, qApp, [control, reason] {
                if (control && canTakeFocus(control))
                    focusOn(control, reason);
            });
        }
        return false;
    }

private:
    QPointer<QWidget> m_control;
    QPointer<QWidget> m_window;
    Qt::FocusReason m_reason = Qt::OtherFocusReason;
};

LateActivation& lateActivation()
{
    static LateActivation* late = new LateActivation;
    return *late;
}

// A menu chosen from the keyboard holds the focus in its menu bar while its action runs; what a
// window opened from it hands back is the control the clerk was in before Alt.
QPointer<QWidget>& beforeMenuBar()
{
    static QPointer<QWidget> control;
    return control;
}

void watchMenuBars()
{
    // The application's focus signal exists once the event loop's object is whole.
    QTimer::singleShot(0, qApp, [] {
        if (auto* app = qobject_cast<QApplication*>(qApp))
            QObject::connect(app, &QApplication::focusChanged, app, [](QWidget* old, QWidget* now) {
                if (qobject_cast<QMenuBar*>(now) && old && !qobject_cast<QMenuBar*>(old))
                    beforeMenuBar() = old;
            });
    });
}
Q_COREAPP_STARTUP_FUNCTION(watchMenuBars)

// The programs are worked at the keyboard: every window draws where its focus is from its opening.
// The style draws a focus frame (a button's, a tab's, a list row's) only in a window marked as
// changed by keyboard, which Qt marks only after Tab or an access key moved the focus in it: a
// window whose first control the program chose showed no focus at all. A list's focus frame sits
// on its current row, unseen when that row is marked; a page, a text area and a read-only box
// without a frame draw none: these outline themselves in the marking colour while they have the
// focus, as a text box does.
class FocusShownStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if (!(option->state & State_HasFocus))
            return;
        const auto* box = qstyleoption_cast<const QStyleOptionFrame*>(option);
        const bool area = element == PE_Frame && qobject_cast<const QAbstractScrollArea*>(widget);
        // A read-only box without a frame shows no text cursor either.
        const bool bareBox = element == PE_PanelLineEdit && box && box->lineWidth == 0 && (option->state & State_ReadOnly);
        if (area || bareBox) {
            painter->save();
            painter->setPen(option->palette.color(QPalette::Highlight));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
            painter->restore();
        }
    }
};

class FocusShownFromOpening : public QObject
{
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip) {
                // Once, before the first window shows: the program's widgets are polished by it.
                if (!dynamic_cast<FocusShownStyle*>(QApplication::style()))
                    QApplication::setStyle(new FocusShownStyle(QApplication::style()->name()));
                w->setAttribute(Qt::WA_KeyboardFocusChange);
            }
        }
        return false;
    }
};

void showFocusFromOpening()
{
    auto* filter = new FocusShownFromOpening;
    filter->setParent(qApp);
    qApp->installEventFilter(filter);
}
Q_COREAPP_STARTUP_FUNCTION(showFocusFromOpening)

QWidget* controlWithFocus()
{
    QWidget* control = QApplication::focusWidget();
    if (qobject_cast<QMenuBar*>(control) && beforeMenuBar() && beforeMenuBar()->window() == control->window())
        return beforeMenuBar();
    return control;
}

} // namespace

bool canTakeFocus(const QWidget* control)
{
    return control && control->isVisible() && control->isEnabled() && control->focusPolicy() != Qt::NoFocus;
}

QWidget* firstControl(QWidget* window)
{
    if (!window)
        return nullptr;
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
        if (window->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && canTakeFocus(w) && !w->focusProxy())
            return w;
    return nullptr;
}

void focusOn(QWidget* control, Qt::FocusReason reason)
{
    if (!control)
        return;
    if (QMdiSubWindow* sub = subWindowHolding(control))
        if (QMdiArea* area = sub->mdiArea(); area && area->activeSubWindow() != sub)
            area->setActiveSubWindow(sub);
    control->setFocus(reason);
    if (control->window()->isActiveWindow())
        lateActivation().disarm();
    else
        lateActivation().arm(control, reason);
}

FocusReturn::FocusReturn()
    : m_control(controlWithFocus())
    , m_window(windowOf(controlWithFocus()))
{
}

FocusReturn::~FocusReturn()
{
    // The window's focus coming back, as when it is activated again: no clerk moved it, so the
    // control does not take it for an entry (a search, a list dropping down).
    if (m_control && canTakeFocus(m_control))
        focusOn(m_control, Qt::ActiveWindowFocusReason);
    else if (m_window && m_window->isVisible())
        focusOn(firstControl(m_window), Qt::ActiveWindowFocusReason);
}

} // namespace platform
