/*
 * Helpers the WindowHabits template calls from its event handling: recognising Esc, passing a
 * double click to the screen-print offer, and making boxes of several lines give up Tab.
 */
#include "WindowHabits.h"

#include "XwSupprt.h"

#include <QKeyEvent>
#include <QPlainTextEdit>

namespace windowhabits {

bool backsOut(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
        return false;
    const auto* widget = qobject_cast<QWidget*>(watched);
    // Esc inside a popup is left for the popup to close itself.
    return !(widget && widget->window()->windowType() == Qt::Popup);
}

void doubleClicked(QWidget* window, QMouseEvent* event)
{
    XwSupprt::OfferScreenPrint(window, event);
}

void tabLeavesNotes(QWidget* window)
{
    for (auto* box : window->findChildren<QPlainTextEdit*>())
        box->setTabChangesFocus(true);
}

} // namespace windowhabits
