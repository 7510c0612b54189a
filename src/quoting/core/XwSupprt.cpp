#include "XwSupprt.h"

#include "Xwdeclr.h"
#include "XwWindows.h"
#include "platform/Folders.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QLineEdit>
#include <memory>
#include "platform/Sheet.h"

namespace XwSupprt {

QStringList CommandWords(const QString& commandLine)
{
    QStringList parts = QProcess::splitCommand(commandLine.trimmed());
    if (!parts.isEmpty() && !parts[0].contains('/') && !QFile::exists(parts[0])) {
        const QString found = QStandardPaths::findExecutable(parts[0]);
        if (!found.isEmpty())
            parts[0] = found;
    }
    return parts;
}

QString ComboTypeAhead(QComboBox* combo, int keyCode, QString& remembered)
{
    if (keyCode < 48 || keyCode > 90)
        return remembered;
    // What the clerk typed: the box's text without the completion still selected at its end.
    QLineEdit* edit = combo->lineEdit();
    QString typed = combo->currentText();
    if (edit && edit->hasSelectedText() && edit->selectionEnd() == typed.size())
        typed.truncate(edit->selectionStart());
    if (typed.isEmpty())
        return remembered;
    remembered = typed;
    // No flicker while the items are tried.
    combo->setUpdatesEnabled(false);
    for (int i = 0; i < combo->count(); ++i) {
        const QString item = combo->itemText(i);
        if (item.startsWith(typed, Qt::CaseInsensitive)) {
            combo->setEditText(item);
            if (edit)
                edit->setSelection(int(item.size()), -int(item.size() - typed.size()));
            remembered = item;
            break;
        }
    }
    combo->setUpdatesEnabled(true);
    return remembered;
}

namespace {

// The keys typed into one combo box. The type-ahead follows each key as it is pressed, once the
// box (and the window's own filters, which may change the letter) have put it in: a key's release
// may come after the next key's press, and the text then holds a completion nobody typed. A key
// typed into the box goes to the box, which hands it to its edit field past the field's filters;
// one sent to the edit field itself stays there. So both are watched, and each key is seen once.
class TypeAheadHook : public QObject
{
public:
    TypeAheadHook(QComboBox* combo, QString* remembered) : QObject(combo), m_combo(combo), m_remembered(remembered)
    {
        combo->installEventFilter(this);
        if (QLineEdit* edit = combo->lineEdit())
            edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || m_passing || !m_combo->lineEdit()
            || (watched != m_combo && watched != m_combo->lineEdit()))
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl+A, Alt+letter and the like type nothing.
        if (key->key() < 48 || key->key() > 90 || key->text().isEmpty()
            || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return false;
        const std::unique_ptr<QKeyEvent> typed(key->clone());
        m_passing = true;
        QCoreApplication::sendEvent(watched, typed.get());
        m_passing = false;
        key->setAccepted(typed->isAccepted());
        ComboTypeAhead(m_combo, key->key(), *m_remembered);
        return true;
    }

private:
    QComboBox* m_combo;
    QString* m_remembered;
    bool m_passing = false;
};

} // namespace

void AttachTypeAhead(QComboBox* combo, QString* remembered)
{
    if (combo->lineEdit())
        combo->setCompleter(nullptr);
    new TypeAheadHook(combo, remembered);
}

QString LettersFolder()
{
    return platform::dataFolder() + QStringLiteral("/letters");
}

void ClearSpread(platform::Sheet& grid)
{
    platform::Sheet::Batch batch(grid);
    grid.clearData();
    grid.setRowCount(1);
}

bool BringJobWindowToFront()
{
    using XwWindows::Window;
    for (const Window window : {Window::frmJobForm, Window::frmJobCust}) {
        const QWidget* editor = XwWindows::loaded(window);
        if (!editor)
            continue;
        // A fork, tire or chain job's window may still wait behind its lookup.
        if (!editor->isVisible())
            for (const Window lookup : {Window::frmForkSel, Window::frmTireSel, Window::frmChainSel, Window::frmVKT})
                if (const QWidget* l = XwWindows::loaded(lookup); l && l->isVisible()) {
                    XwWindows::show(lookup);
                    return true;
                }
        XwWindows::show(window);
        return true;
    }
    return false;
}

void ResetQuoteGlobals()
{
    Xwdeclr::resetProposal();
}

} // namespace XwSupprt

