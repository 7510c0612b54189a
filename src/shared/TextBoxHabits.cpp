#include "TextBoxHabits.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QValidator>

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
        // Past the box's own parts (an editable list box's edit field follows the box in the chain).
        QWidget* next = from->nextInFocusChain();
        while (next != from
               && (from->isAncestorOf(next) || !((next->focusPolicy() & Qt::TabFocus) && next->isVisible() && next->isEnabled())))
            next = next->nextInFocusChain();
        next->setFocus(Qt::TabFocusReason);
        return true;
    }
};

constexpr const char* kLimitProperty = "xwTypingLimit";

// Of a change from before to after: how many characters stayed in front (prefix), how many
// stayed behind (suffix); the rest of after is what was put in.
void commonEnds(const QString& before, const QString& after, qsizetype& prefix, qsizetype& suffix)
{
    const qsizetype most = std::min(before.size(), after.size());
    prefix = 0;
    while (prefix < most && before[prefix] == after[prefix])
        ++prefix;
    suffix = 0;
    while (suffix < most - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
}

// A line box's validator may change the text, which is how the excess is cut. setText() runs it
// too, but with the undo history just emptied: that tells the program's own text from a person's.
class LineLimit : public QValidator
{
public:
    LineLimit(QLineEdit* box, int limit)
        : QValidator(box), m_box(box), m_limit(limit), m_last(box->text())
    {
        connect(box, &QLineEdit::textChanged, this, [this](const QString& t) { m_last = t; });
    }

    State validate(QString& text, int& pos) const override
    {
        if (text.size() <= m_limit || text.size() <= m_last.size() || !m_box->isUndoAvailable())
            return Acceptable;
        qsizetype prefix = 0, suffix = 0;
        commonEnds(m_last, text, prefix, suffix);
        const qsizetype room = std::max<qsizetype>(0, m_limit - (prefix + suffix));
        const qsizetype added = text.size() - prefix - suffix;
        if (added > room) {
            text = text.left(prefix) + text.mid(prefix, room) + text.right(suffix);
            pos = int(prefix + room);
        }
        return Acceptable;
    }

private:
    QLineEdit* m_box;
    int m_limit;
    QString m_last;
};

// A text box of several lines has no validator: what was put in is cut right after the change.
// setPlainText() runs with undo switched off, which tells the program's own text from a person's.
class TextLimit : public QObject
{
public:
    TextLimit(QPlainTextEdit* box, int limit)
        : QObject(box), m_box(box), m_limit(limit), m_last(box->toPlainText())
    {
        connect(box->document(), &QTextDocument::contentsChanged, this, &TextLimit::changed);
    }

private:
    // The document's own report of a change may cover a whole paragraph: compare the texts.
    void changed()
    {
        const QString now = m_box->toPlainText();
        if (!m_cutting && m_box->document()->isUndoRedoEnabled() && now.size() > m_limit && now.size() > m_last.size()) {
            qsizetype prefix = 0, suffix = 0;
            commonEnds(m_last, now, prefix, suffix);
            const qsizetype room = std::max<qsizetype>(0, m_limit - (prefix + suffix));
            const qsizetype added = now.size() - prefix - suffix;
            if (added > room) {
                m_cutting = true;
                QTextCursor cut(m_box->document());
                cut.setPosition(int(prefix + room));
                cut.setPosition(int(prefix + added), QTextCursor::KeepAnchor);
                cut.removeSelectedText();
                m_cutting = false;
            }
        }
        m_last = m_box->toPlainText();
    }

    QPlainTextEdit* m_box;
    int m_limit;
    QString m_last;
    bool m_cutting = false;
};

} // namespace

void limitTyping(QWidget* box, int limit)
{
    for (QObject* old : box->children())
        if (dynamic_cast<LineLimit*>(old) || dynamic_cast<TextLimit*>(old))
            delete old;
    box->setProperty(kLimitProperty, limit > 0 ? QVariant(limit) : QVariant());
    if (limit <= 0)
        return;
    if (auto* le = qobject_cast<QLineEdit*>(box))
        le->setValidator(new LineLimit(le, limit));
    else if (auto* pe = qobject_cast<QPlainTextEdit*>(box))
        new TextLimit(pe, limit);
}

int typingLimit(const QWidget* box)
{
    return box->property(kLimitProperty).toInt();
}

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
