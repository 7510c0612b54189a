#pragma once
#include "WindowHabits.h"
#include "XwWindows.h"

#include <QList>
#include <QWidget>
#include <initializer_list>

class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class QPushButton;

// What every child window of the frame does alike: besides the habits of every window (Esc,
// screen print), closing takes the frame's subwindow along, and the window sees its boxes' keys
// and focus first through eventFilter(). The registry runs its Form_Load() once it is in the frame
// and puts the focus into it whenever it comes to the front.
class XwChildWindow : public WindowHabits<QWidget>, public XwWindows::Loadable, public XwWindows::FirstFocus
{
    Q_OBJECT
public:
    explicit XwChildWindow(const QString& name, const QString& caption, QWidget* parent = nullptr);

    // Nothing to do unless the window has a load handling of its own.
    void Form_Load() override {}
    // The control that has the focus when the window opens; none named, its first control.
    QWidget* firstFocus() const override { return nullptr; }

    // Closes the window, or the frame's subwindow that holds it.
    void closeWindow();
    // Whether the window is the frame's child in front (a window outside the frame always is): a
    // delayed focus change in a window behind would bring it forward over the clerk's.
    bool inFront() const;

protected:
    // Call at the end of the constructor, once every box exists: the window then sees the keys of
    // its boxes, and Enter moves on from box to box.
    void watchBoxes();
    // A push button and a text box of the window (or of one of its pages), named as the members
    // that hold them.
    QPushButton* namedButton(const QString& name, const QString& caption, QWidget* page = nullptr);
    QLineEdit* namedBox(const QString& name, QWidget* page = nullptr);
    // A caption and its box on a grid: the caption at (row, column), the box in the next column,
    // spanning that many columns.
    struct Captioned
    {
        QString caption;
        QWidget* box;
        int row;
        int column = 0;
        int span = 1;
    };
    static void captionedBoxes(QGridLayout* grid, std::initializer_list<Captioned> boxes);
    // The row of buttons below the window's pages, centred.
    static QHBoxLayout* buttonRow(const QList<QWidget*>& buttons);
    // Esc: closes the window unless a window overrides it.
    void escapePressed() override { closeWindow(); }
};
