#include "XwChildWindow.h"

#include "XwSupprt.h"
#include "XwWindows.h"
#include "Xwdeclr.h"

#include <QKeyEvent>
#include <QMdiSubWindow>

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
