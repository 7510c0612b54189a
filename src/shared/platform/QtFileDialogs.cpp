#include "QtFileDialogs.h"

#include "MessageBoxes.h"

#include <QApplication>
#include <QFileDialog>

namespace platform {

QString QtFileDialogs::openFile(const QString& caption, const QString& startDir, const QString& filter)
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), MessageBoxes::resolveTitle(caption),
                                        startDir, qtFilter(filter));
}

QString QtFileDialogs::saveFile(const QString& caption, const QString& startDir, const QString& filter)
{
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), MessageBoxes::resolveTitle(caption),
                                        startDir, qtFilter(filter));
}

QString QtFileDialogs::pickFolder(const QString& caption, const QString& startDir)
{
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(),
                                             MessageBoxes::resolveTitle(caption), startDir);
}

} // namespace platform
