#pragma once
#include <QObject>
#include <QWidget>

class QEvent;
class QMouseEvent;

namespace windowhabits {
// Esc pressed in the window or one of its boxes, not in an open drop-down list (a window of its
// own, which Esc closes).
bool backsOut(QObject* watched, QEvent* event);
// A double click that reached the window: the screen-print offer when it hit the background.
void doubleClicked(QWidget* window, QMouseEvent* event);
// The window's plain-text boxes of several lines (notes, comments) hand Tab on instead of typing
// a tab character, which no printout or list lines up. The letter editor's rich text keeps it.
void tabLeavesNotes(QWidget* window);
} // namespace windowhabits

// What the program's windows do alike, a child of the frame or a modal dialog: Esc backs out
// through the window's own way out, and a double click on the background offers a screen print.
template <class Window>
class WindowHabits : public Window
{
public:
    using Window::Window;

protected:
    virtual void escapePressed() = 0;
    // Call once every box exists: the window then sees its boxes' keys first, and Tab leaves a
    // box of several lines as it leaves any other.
    void watchKeys()
    {
        this->installEventFilter(this);
        for (QWidget* w : this->template findChildren<QWidget*>())
            w->installEventFilter(this);
        windowhabits::tabLeavesNotes(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (windowhabits::backsOut(watched, event)) {
            escapePressed();
            return true;
        }
        return Window::eventFilter(watched, event);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override { windowhabits::doubleClicked(this, event); }
};
