/*
 * Gives the frame's child windows their shared behaviour: name and caption, closing through the
 * MDI subwindow that holds them, and knowing whether they are the active subwindow. It also has
 * small builders for named buttons and boxes, captioned grid rows and centred button rows.
 */
#include "XwChildWindow.h"

#include "XwWindows.h"
#include "Xwdeclr.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

XwChildWindow::XwChildWindow(const QString& name, const QString& caption, QWidget* parent)
    : WindowHabits(parent)
{
    setObjectName(name);
    setWindowTitle(caption);
}

void XwChildWindow::closeWindow()
{
    // Closing the subwindow rather than the widget alone removes the frame around it as well.
    if (QMdiSubWindow* sub = XwWindows::subWindowOf(this))
        sub->close();
    else
        close();
}

bool XwChildWindow::inFront() const
{
    const QMdiSubWindow* sub = XwWindows::subWindowOf(this);
    // A window with no subwindow, or one whose subwindow is in no area, counts as in front.
    return !sub || !sub->mdiArea() || sub->mdiArea()->activeSubWindow() == sub;
}

void XwChildWindow::watchBoxes()
{
    watchKeys();
    Xwdeclr::EnterMovesOn(this);
}

QPushButton* XwChildWindow::namedButton(const QString& name, const QString& caption, QWidget* page)
{
    // Without a page, the control's parent is the window itself.
    auto* b = new QPushButton(caption, page ? page : this);
    b->setObjectName(name);
    return b;
}

QLineEdit* XwChildWindow::namedBox(const QString& name, QWidget* page)
{
    auto* b = new QLineEdit(page ? page : this);
    b->setObjectName(name);
    return b;
}

void XwChildWindow::captionedBoxes(QGridLayout* grid, std::initializer_list<Captioned> boxes)
{
    for (const Captioned& c : boxes) {
        grid->addWidget(new QLabel(c.caption, grid->parentWidget()), c.row, c.column);
        grid->addWidget(c.box, c.row, c.column + 1, 1, c.span);
    }
}

QHBoxLayout* XwChildWindow::buttonRow(const QList<QWidget*>& buttons)
{
    auto* row = new QHBoxLayout;
    // Stretches on both sides centre the buttons.
    row->addStretch();
    for (QWidget* b : buttons)
        row->addWidget(b);
    row->addStretch();
    return row;
}
