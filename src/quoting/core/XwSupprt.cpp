#include "XwSupprt.h"

#include "Xwdeclr.h"
#include "platform/Folders.h"

#include <QComboBox>
#include <QFile>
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

void ResetQuoteGlobals()
{
    Xwdeclr::resetProposal();
}

} // namespace XwSupprt

