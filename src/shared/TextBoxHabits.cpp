#include "TextBoxHabits.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>

namespace TextBoxHabits {

namespace {

class SelectOnEntry : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) {
            // After the event: a mouse click would otherwise place the caret over the selection.
            QPointer<QWidget> box = qobject_cast<QWidget*>(watched);
            QTimer::singleShot(0, this, [box] {
                if (box && box->hasFocus())
                    selectAllText(box);
            });
        }
        return false;
    }
};

class EnterAsTab : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || key->modifiers() & ~Qt::KeypadModifier)
            return false;
        const bool oneLine = qobject_cast<QLineEdit*>(watched) || qobject_cast<QComboBox*>(watched)
                             || qobject_cast<QAbstractSpinBox*>(watched);
        if (!oneLine)
            return false;
        if (auto* cb = qobject_cast<QComboBox*>(watched); cb && cb->view() && cb->view()->isVisible())
            return false;
        auto* from = static_cast<QWidget*>(watched);
        QWidget* next = from->nextInFocusChain();
        while (next != from && !((next->focusPolicy() & Qt::TabFocus) && next->isVisible() && next->isEnabled()))
            next = next->nextInFocusChain();
        next->setFocus(Qt::TabFocusReason);
        return true;
    }
};

} // namespace

void selectAllText(QWidget* w)
{
    if (auto* le = qobject_cast<QLineEdit*>(w))
        le->selectAll();
    else if (auto* te = qobject_cast<QTextEdit*>(w))
        te->selectAll();
    else if (auto* pe = qobject_cast<QPlainTextEdit*>(w))
        pe->selectAll();
    else if (auto* cb = qobject_cast<QComboBox*>(w); cb && cb->lineEdit())
        cb->lineEdit()->selectAll();
    else if (auto* sb = qobject_cast<QAbstractSpinBox*>(w))
        sb->selectAll();
}

void selectTextOnEntry(QWidget* box)
{
    box->installEventFilter(new SelectOnEntry(box));
}

void enterMovesToNextField(QWidget* box)
{
    box->installEventFilter(new EnterAsTab(box));
}

void enterMovesOn(QWidget* window)
{
    auto* filter = new EnterAsTab(window);
    for (QWidget* w : window->findChildren<QWidget*>())
        w->installEventFilter(filter);
}

} // namespace TextBoxHabits
