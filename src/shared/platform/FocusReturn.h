#pragma once
#include <QPointer>
#include <QWidget>

namespace platform {

// Whether a control can take the focus now: shown, enabled and taking focus at all.
bool canTakeFocus(const QWidget* control);
// The first control of a window (or of a child window of the frame) in its Tab order, or nullptr.
QWidget* firstControl(QWidget* window);

// Gives a control the focus and brings the frame's subwindow that holds it to the front. When its
// top-level window is not the active one yet (a dialog has just closed and the window manager has
// not handed the activation back), it does so again once that window becomes active: the window
// manager's late activation must not bring another window forward; a control the program gives
// the focus to before then keeps it.
void focusOn(QWidget* control, Qt::FocusReason reason = Qt::OtherFocusReason);

// Around a modal dialog or a message box: the control that had the focus gets it back when the
// dialog has closed, with its subwindow in front and the reason Qt gives a window's focus coming
// back (ActiveWindowFocusReason); a control that can no longer take it hands it to the first
// control of its window.
class FocusReturn
{
public:
    FocusReturn();
    ~FocusReturn();
    FocusReturn(const FocusReturn&) = delete;
    FocusReturn& operator=(const FocusReturn&) = delete;

private:
    QPointer<QWidget> m_control;
    QPointer<QWidget> m_window;
};

} // namespace platform
