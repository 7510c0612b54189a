#pragma once
#include <QPalette>
#include <QPointer>
#include <QWidget>

// The box being typed in shows white on blue, as in the record windows of the quoting
// application; the box it leaves gets the window's own colours back. The window decides which of
// its controls take the highlight and moves it from its focus handling.
class FocusHighlight
{
public:
    // The colours a control gets back when the highlight leaves it: the window's plain box.
    void setOwnColours(const QPalette& colours) { m_own = colours; }
    // Highlights the control (nullptr: none) and gives the one before its own colours back.
    void moveTo(QWidget* control);
    QWidget* current() const { return m_current; }

private:
    QPointer<QWidget> m_current;
    QPalette m_own;
};
