#include "XwSupprt.h"

#include "Xwdeclr.h"
#include "XwWindows.h"
#include "platform/Folders.h"

#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QLineEdit>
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
    const QString typed = combo->currentText();
    if (typed.size() == 1)
        remembered = typed;
    // No flicker while the items are tried.
    combo->setUpdatesEnabled(false);
    for (int i = 0; i < combo->count(); ++i) {
        const QString item = combo->itemText(i);
        if (item.startsWith(typed, Qt::CaseInsensitive)) {
            combo->setEditText(item);
            if (QLineEdit* edit = combo->lineEdit())
                edit->setSelection(int(item.size()), -int(item.size() - typed.size()));
            remembered = item;
            break;
        }
        if (typed.contains(remembered, Qt::CaseInsensitive)) {
            remembered += typed.mid(remembered.size());
            combo->setEditText(remembered);
            if (QLineEdit* edit = combo->lineEdit())
                edit->setCursorPosition(int(remembered.size()));
        } else {
            remembered = typed;
        }
    }
    combo->setUpdatesEnabled(true);
    return remembered;
}

namespace {

// The key releases of one combo box. A key typed into the box goes to the box, which hands it to
// its edit field directly, past the field's filters; one sent to the edit field itself stays there.
// So both are watched, and each key is seen once.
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
        if (event->type() == QEvent::KeyRelease && m_combo->lineEdit()
            && (watched == m_combo || watched == m_combo->lineEdit()))
            ComboTypeAhead(m_combo, static_cast<QKeyEvent*>(event)->key(), *m_remembered);
        return false;
    }

private:
    QComboBox* m_combo;
    QString* m_remembered;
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

