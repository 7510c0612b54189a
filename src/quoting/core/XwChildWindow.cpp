#include "XwChildWindow.h"

#include "XwSupprt.h"
#include "XwWindows.h"
#include "Xwdeclr.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPushButton>

XwChildWindow::XwChildWindow(const QString& name, const QString& caption, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(name);
    setWindowTitle(caption);
}

void XwChildWindow::closeWindow()
{
    if (QMdiSubWindow* sub = XwWindows::subWindowOf(this))
        sub->close();
    else
        close();
}

void XwChildWindow::watchBoxes()
{
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    Xwdeclr::EnterMovesOn(this);
}

QPushButton* XwChildWindow::namedButton(const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    return b;
}

QHBoxLayout* XwChildWindow::buttonRow(const QList<QPushButton*>& buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : buttons)
        row->addWidget(b);
    row->addStretch();
    return row;
}

bool XwChildWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        escapePressed();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void XwChildWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
    XwSupprt::OfferScreenPrint(this, event);
}
