/*
 * Shows open, save and folder dialogs parented to the active window, each keeping a FocusReturn
 * alive for the dialog's run and passing its caption through MessageBoxes::resolveTitle. Filters
 * come as description and pattern pairs separated by "|" and are converted with qtFilter. When a
 * filter has an entry whose pattern is FileDialogs::ExecutablePattern, openFile builds Qt's own
 * dialog over a RunnableFiles proxy, which hides files without execute permission while that entry
 * is the selected filter.
 */
#include "QtFileDialogs.h"

#include "FocusReturn.h"
#include "MessageBoxes.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>

namespace platform {

namespace {

// Keeps the folders and the files that may be run while the executable entry is chosen.
class RunnableFiles : public QSortFilterProxyModel
{
public:
    void setOn(bool on)
    {
        m_on = on;
        // invalidateFilter runs filterAcceptsRow again for the rows already listed, so switching
        // the filter changes the view at once.
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        // While off, or over any model other than a QFileSystemModel, every row passes.
        if (!m_on || !files)
            return true;
        const QFileInfo info = files->fileInfo(files->index(row, 0, parent));
        // Folders always stay so that the user can still move through them.
        return info.isDir() || info.isExecutable();
    }

private:
    bool m_on = false;
};

// The Qt form of the filter's executable entry; empty when it has none.
QString executableEntry(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Parts are read in pairs of description and pattern; an odd last part is ignored. The
    // matching pair is converted alone, so that it compares equal to the dialog's selected name
    // filter.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        if (parts.at(i + 1).trimmed() == QLatin1String(FileDialogs::ExecutablePattern))
            return FileDialogs::qtFilter(parts.at(i) + QLatin1Char('|') + parts.at(i + 1));
    return {};
}

} // namespace

QString QtFileDialogs::openFile(const QString& caption, const QString& startDir, const QString& filter)
{
    const FocusReturn focusBack;
    const QString executables = executableEntry(filter);
    // A filter without an executable entry uses the static dialog.
    if (executables.isEmpty())
        return QFileDialog::getOpenFileName(QApplication::activeWindow(), MessageBoxes::resolveTitle(caption),
                                            startDir, qtFilter(filter));

    QFileDialog dialog(QApplication::activeWindow(), MessageBoxes::resolveTitle(caption), startDir, qtFilter(filter));
    dialog.setFileMode(QFileDialog::ExistingFile);
    // The permission filter needs Qt's own dialog.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    auto* runnable = new RunnableFiles;
    dialog.setProxyModel(runnable);
    // filterSelected follows the user's changes of filter; the lambda holds its own copy of the
    // executable entry's text.
    QObject::connect(&dialog, &QFileDialog::filterSelected, runnable,
                     [runnable, executables](const QString& entry) { runnable->setOn(entry == executables); });
    // The first state is set by hand from the filter selected when the dialog opens.
    runnable->setOn(dialog.selectedNameFilter() == executables);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // value(0) gives an empty string if no file is selected.
    return dialog.selectedFiles().value(0);
}

QString QtFileDialogs::saveFile(const QString& caption, const QString& startDir, const QString& filter)
{
    const FocusReturn focusBack;
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), MessageBoxes::resolveTitle(caption),
                                        startDir, qtFilter(filter));
}

QString QtFileDialogs::pickFolder(const QString& caption, const QString& startDir)
{
    const FocusReturn focusBack;
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(),
                                             MessageBoxes::resolveTitle(caption), startDir);
}

} // namespace platform
