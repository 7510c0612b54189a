// Amounts, text boxes and keys, placement of windows, phone numbers and descriptions.
#include "XwdeclrKeys.h"
#include "XwdeclrState.h"

#include "links/TruckDataLink.h"
#include "platform/Beeper.h"
#include "platform/ScrollingContents.h"
#include "TextBoxHabits.h"
#include "platform/Twips.h"
#include "XwWindows.h"
#include "frmXwMDI.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <cmath>
#include <memory>

namespace Xwdeclr {

// ---- Amounts -------------------------------------------------------------------------------------

double ParseAmount(const QString& text)
{
    QString s = text;
    const qsizetype dollar = s.indexOf('$');
    if (dollar >= 0)
        s = s.mid(dollar + 1);
    s.remove(',');
    const qsizetype blank = s.indexOf(' ');
    if (blank >= 0)
        s = s.left(blank + 1);

    // The leading number, read the same way in every locale.
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    const qsizetype start = i;
    if (i < n && (s[i] == '+' || s[i] == '-'))
        ++i;
    qsizetype digits = 0;
    while (i < n && s[i].isDigit() && s[i].unicode() < 128) {
        ++i;
        ++digits;
    }
    if (i < n && s[i] == '.') {
        ++i;
        while (i < n && s[i].isDigit() && s[i].unicode() < 128) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0;
    qsizetype end = i;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        qsizetype j = i + 1;
        if (j < n && (s[j] == '+' || s[j] == '-'))
            ++j;
        if (j < n && s[j].isDigit()) {
            while (j < n && s[j].isDigit())
                ++j;
            end = j;
        }
    }
    bool ok = false;
    const double v = s.mid(start, end - start).toDouble(&ok);
    return ok ? v : 0.0;
}

// ---- Text boxes and keys -------------------------------------------------------------------------

void SelectActiveText()
{
    if (QWidget* w = QApplication::focusWidget())
        TextBoxHabits::selectAllText(w);
}

namespace {

class KeyMask : public QObject
{
public:
    KeyMask(QWidget* box, QString mask) : QObject(box), m_box(box), m_mask(std::move(mask)) {}
    bool eventFilter(QObject*, QEvent* ev) override
    {
        if (ev->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(ev);
        int code = 0;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            code = 13;
        else if (key->key() == Qt::Key_Backspace)
            code = 8;
        else if (key->text().size() == 1 && key->text()[0].isPrint())
            code = key->text()[0].unicode();
        else
            return false; // keys without a character (arrows, Delete) are not filtered
        const int result = FilterKey(m_box, code, m_mask);
        if (result == code)
            return false;
        if (result != 0) {
            QLineEdit* le = qobject_cast<QLineEdit*>(m_box);
            if (!le)
                if (auto* cb = qobject_cast<QComboBox*>(m_box))
                    le = cb->lineEdit();
            if (le)
                le->insert(QString(QChar(result)));
        }
        return true;
    }

private:
    QWidget* m_box;
    QString m_mask;
};

} // namespace

void SelectTextOnEntry(QWidget* box)
{
    TextBoxHabits::selectTextOnEntry(box);
}

static bool isLetter(int k)
{
    return (k >= 'A' && k <= 'Z') || (k >= 'a' && k <= 'z');
}

static bool isDigit(int k)
{
    return k >= '0' && k <= '9';
}

int FilterKey(QWidget*, int keyAscii, const QString& mask)
{
    const QString m = mask.toUpper();
    const QChar kind = m.isEmpty() ? QChar('0') : m[0];
    const int k = keyAscii;
    const bool control = k == 8 || k == 13;
    auto upper = [](int c) { return int(QChar(c).toUpper().unicode()); };
    auto lower = [](int c) { return int(QChar(c).toLower().unicode()); };
    auto refuse = [] {
        platform::beep();
        return 0;
    };
    switch (kind.unicode()) {
    case '1':
        return upper(k);
    case '2':
        return lower(k);
    case '3':
        return (isDigit(k) || k == '-' || k == '.' || control) ? k : refuse();
    case '4':
        return (isDigit(k) || k == '.' || control) ? k : refuse();
    case '5':
        return (isDigit(k) || k == '-' || control) ? k : refuse();
    case '6':
        return (isDigit(k) || control) ? k : refuse();
    case '7':
        return 0;
    case '8':
        return (isLetter(k) || control) ? k : refuse();
    case '9':
        return isLetter(k) ? upper(k) : control ? k : refuse();
    case 'A':
        return isLetter(k) ? lower(k) : control ? k : refuse();
    case 'B':
        return (isDigit(k) || isLetter(k) || k == '_' || control) ? k : refuse();
    case 'C':
        return (isLetter(k) || k == '_' || control) ? k : refuse();
    case 'D':
        return (isDigit(k) || k == '/' || control) ? k : refuse();
    case 'E':
        return (isDigit(k) || isLetter(k) || k == '_' || k == ' ' || control) ? k : refuse();
    case 'F':
        return (isDigit(k) || k == '.' || k == ',' || control) ? k : refuse();
    case 'G':
        return (isDigit(k) || k == '.' || k == ',' || k == '$' || control) ? k : refuse();
    case 'H':
        return (isDigit(k) || isLetter(k) || k == '_' || k == ' ' || k == '.' || control) ? k : refuse();
    default: // "0" and any other mask: free text without the vertical bar
        return k == '|' ? 0 : k;
    }
}

void InstallKeyFilter(QWidget* box, const QString& mask)
{
    QWidget* target = box;
    if (auto* cb = qobject_cast<QComboBox*>(box); cb && cb->lineEdit())
        target = cb->lineEdit();
    target->installEventFilter(new KeyMask(box, mask));
}

void EnterMovesOn(QWidget* window)
{
    TextBoxHabits::enterMovesOn(window);
}

namespace {

// The keys of a box's list while it is down. The list is a popup window of its own: without this
// it keeps Tab, the window's access keys and what is typed for itself. Tab closes it with the
// marked item chosen, as Enter does, and moves on; an access key closes it and then acts; what is
// typed (characters, Backspace, Ctrl+A and the like) goes to the box's edit field.
class OpenListKeys : public QObject
{
public:
    explicit OpenListKeys(QComboBox* box) : QObject(box), m_box(box) {}

    // The list's opening takes the selection of the box's text: what is typed next replaces what
    // was selected before.
    void listOpens()
    {
        const QLineEdit* edit = m_box->lineEdit();
        m_selStart = edit && edit->hasSelectedText() ? edit->selectionStart() : -1;
        m_selLength = edit ? int(edit->selectedText().size()) : 0;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if ((event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) || !m_box->view()->isVisible())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        const bool alt = (mods & Qt::AltModifier) && !(mods & (Qt::ControlModifier | Qt::MetaModifier));
        if (event->type() == QEvent::ShortcutOverride) {
            // Closed before the shortcuts are looked up, whose window must be the active one.
            if (alt && key->key() != Qt::Key_Down && key->key() != Qt::Key_Up && key->key() != Qt::Key_Alt)
                closeList();
            return false;
        }
        const bool plain = !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (plain && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
            // The list takes Enter before it is pressed, as it waits for the shortcut check.
            QKeyEvent enter(QEvent::ShortcutOverride, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(m_box->view(), &enter);
            closeList();
            // A window that moves on after a choice has done so already.
            const QWidget* focus = QApplication::focusWidget();
            if (focus != m_box && !m_box->isAncestorOf(focus))
                return true;
        } else if (m_box->isEditable() && editsText(*key, plain)) {
            closeList();
            if (m_selStart >= 0 && m_box->lineEdit()->text().size() >= m_selStart + m_selLength)
                m_box->lineEdit()->setSelection(m_selStart, m_selLength);
        } else {
            return false;
        }
        const std::unique_ptr<QKeyEvent> again(key->clone());
        QCoreApplication::sendEvent(m_box, again.get());
        return true;
    }

private:
    // The list closed, the box's window is the active one again at once, as the keys that follow
    // and the shortcuts looked up need it.
    void closeList()
    {
        if (m_box->view()->isVisible())
            m_box->hidePopup();
        QWidget* window = m_box->window();
        if (QApplication::activeWindow() != window && window->isVisible())
            QApplication::setActiveWindow(window);
    }

    // A key of the box's edit field that the list has no use for: a character, a move along the
    // text or a deletion, Ctrl+A and the clipboard's keys.
    static bool editsText(const QKeyEvent& key, bool plain)
    {
        if (plain)
            return (!key.text().isEmpty() && key.text().at(0).isPrint()) || key.key() == Qt::Key_Backspace
                   || key.key() == Qt::Key_Delete || key.key() == Qt::Key_Left || key.key() == Qt::Key_Right;
        return (key.modifiers() & Qt::ControlModifier) && !(key.modifiers() & (Qt::AltModifier | Qt::MetaModifier))
               && key.key() >= Qt::Key_A && key.key() <= Qt::Key_Z;
    }

    QComboBox* m_box;
    int m_selStart = -1;
    int m_selLength = 0;
};

} // namespace

int DropDownCombo(QComboBox* combo)
{
    static const char* const kKeys = "xwOpenListKeys";
    auto* keys = static_cast<OpenListKeys*>(combo->property(kKeys).value<QObject*>());
    if (!keys) {
        keys = new OpenListKeys(combo);
        combo->view()->installEventFilter(keys);
        combo->setProperty(kKeys, QVariant::fromValue(static_cast<QObject*>(keys)));
    }
    keys->listOpens();
    combo->showPopup();
    return 1;
}

bool FocusMovedByPerson(const QEvent* focusEvent)
{
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(focusEvent)->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return false;
    // A box's drop-down list takes the focus as it opens (the box is not left then), whatever
    // reason the platform gives.
    const QWidget* to = QApplication::focusWidget();
    return focusEvent->type() != QEvent::FocusOut || !to || to->window()->windowType() != Qt::Popup;
}

// ---- Placement -----------------------------------------------------------------------------------

namespace {

const char* const kPlacedHeight = "xwPlacedHeightTwips";

// Where a placed child goes in the frame's area: the corner of the rule, and on to the area's right
// and bottom edges once the frame is on screen and has its size; the rule's own size before.
QRect placedRect(const QMdiArea* area, double heightTwips)
{
    const QRect rule = Twips::rect(-80, -330, 9550, heightTwips);
    if (!area || !area->isVisible())
        return rule;
    const QWidget* view = area->viewport();
    return {rule.topLeft(), QPoint(view->width() - 1, view->height() - 1)};
}

// Keeps the placed children of the frame filling its area as the frame changes size.
class PlacedChildren : public QObject
{
public:
    explicit PlacedChildren(QMdiArea* area)
        : QObject(area)
        , m_area(area)
    {
        setObjectName(QStringLiteral("xwPlacedChildren"));
        area->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Resize && event->type() != QEvent::Show)
            return false;
        for (QMdiSubWindow* sub : m_area->subWindowList()) {
            const QVariant height = sub->widget() ? sub->widget()->property(kPlacedHeight) : QVariant();
            if (height.isValid() && !sub->isMaximized() && !sub->isMinimized())
                sub->setGeometry(placedRect(m_area, height.toDouble()));
        }
        return false;
    }

private:
    QMdiArea* m_area;
};

} // namespace

void PlaceChildForm(QWidget* window, bool tall)
{
    const double height = tall ? 7000 : 7100;
    // What does not fit the window scrolls into view.
    platform::scrollContents(window);
    window->setProperty(kPlacedHeight, height);
    if (QMdiSubWindow* sub = XwWindows::subWindowOf(window)) {
        QMdiArea* area = sub->mdiArea();
        if (area && !area->findChild<PlacedChildren*>(QStringLiteral("xwPlacedChildren"), Qt::FindDirectChildrenOnly))
            new PlacedChildren(area);
        sub->setGeometry(placedRect(area, height));
        MakeRoomOnceShown(window);
    } else {
        window->setGeometry(placedRect(nullptr, height));
    }
}

void MakeRoomOnceShown(QWidget* window)
{
    frmXwMDI* frame = frmXwMDI::instance();
    QMdiSubWindow* sub = XwWindows::subWindowOf(window);
    if (!frame || !sub || sub->mdiArea() != frame->mdiArea())
        return;
    QTimer::singleShot(0, frame, [frame, shown = QPointer<QWidget>(window)] {
        if (shown && shown->isVisible())
            frame->makeRoomFor(shown);
    });
}

void CenterForm(QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect s = screen->geometry();
    const QSize size = window->frameGeometry().size();
    const int left = Twips::toPixelsX(std::trunc(Twips::fromPixelsX(s.width() - size.width()) / 2));
    const int top = Twips::toPixelsY(std::trunc(Twips::fromPixelsY(s.height() - size.height()) / 2));
    window->move(s.left() + left, s.top() + top);
}

void ShowTruckData()
{
    auto* w = XwWindows::loadAs<TruckDataLink>(XwWindows::Window::frmTruckData);
    if (!w)
        return;
    w->DisplayTruckData();
    // A truck that cannot be shown closes the window, and then nothing is shown.
    if (XwWindows::loaded(XwWindows::Window::frmTruckData))
        XwWindows::show(XwWindows::Window::frmTruckData);
}

// ---- Phone numbers and descriptions --------------------------------------------------------------

void FormatPhoneBox(QLineEdit* box)
{
    QString digits;
    for (QChar c : box->text())
        if (c >= '0' && c <= '9' && digits.size() < 10)
            digits += c;
    const int count = int(digits.size());
    const QString d = digits.leftJustified(10, ' ');
    box->setText("(" + d.mid(0, 3) + ") " + d.mid(3, 3) + "-" + d.mid(6, 4));
    static const int caret[11] = {1, 2, 3, 4, 7, 8, 9, 11, 12, 13, 14};
    box->setCursorPosition(caret[count]);
}

QString DashesToBlanks(QString& text)
{
    text.replace('-', ' ');
    return text;
}

QString ReplaceSameLength(QString& text, const QString& searched, const QString& replacement)
{
    if (searched.size() != replacement.size() || searched.isEmpty())
        return text;
    qsizetype at = text.indexOf(searched, 0, Qt::CaseSensitive);
    while (at >= 0) {
        text.replace(at, searched.size(), replacement);
        at = text.indexOf(searched, at, Qt::CaseSensitive);
    }
    return text;
}

QString CapitalizeAroundDigits(QString& text)
{
    bool inDigits = false;
    const qsizetype len = text.size();
    for (qsizetype i = 1; i <= len; ++i) {
        if (!text[i - 1].isDigit()) {
            inDigits = false;
        } else if (i == 1) {
            // a leading digit has nothing before it
        } else if (!inDigits) {
            text[i - 2] = text[i - 2].toUpper();
            inDigits = true;
        } else if (i < len - 1) {
            text[i] = text[i].toUpper();
        }
    }
    return text;
}

QString CapitalizeBetween(QString& text, QChar separator)
{
    const qsizetype len = text.size();
    if (len <= 2)
        return text;
    for (qsizetype i = 1; i <= len - 2; ++i) {
        if (text[i - 1] == separator && text[i + 1] == separator) {
            text[i] = text[i].toUpper();
            i += 2; // on at i + 3
        }
    }
    return text;
}

static QString properCase(const QString& text)
{
    QString out = text;
    bool wordStart = true;
    for (QChar& c : out) {
        if (c.isSpace() || c.isNull()) {
            wordStart = true;
            continue;
        }
        c = wordStart ? c.toUpper() : c.toLower();
        wordStart = false;
    }
    return out;
}

QString FormatDescription(QString& text)
{
    text = text.trimmed();
    if (!text.isEmpty() && (text.contains('&') || !(ParseAmount(text) > 0))) {
        DashesToBlanks(text);
        text = properCase(text);
        ReplaceSameLength(text, "S/n", "s/n");
        ReplaceSameLength(text, "S\\n", "s/n");
        ReplaceSameLength(text, "P/n", "p/n");
        ReplaceSameLength(text, "*", " ");
        CapitalizeAroundDigits(text);
        CapitalizeBetween(text, '/');
        CapitalizeBetween(text, ',');
    }
    return text;
}

QString TabsToBlanks(QString& text, int& n)
{
    if (n <= 0)
        n = 1;
    text.replace('\t', QString(n, ' '));
    return text;
}

} // namespace Xwdeclr
