#pragma once

#include "FileDialogs.h"

namespace platform {

// QFileDialog's static functions, parented to the active window; Qt's own open dialog for a
// filter with an executable entry.
class QtFileDialogs : public FileDialogs {
public:
    QString openFile(const QString& caption, const QString& startDir = {}, const QString& filter = {}) override;
    QString saveFile(const QString& caption, const QString& startDir = {}, const QString& filter = {}) override;
    QString pickFolder(const QString& caption, const QString& startDir = {}) override;
};

} // namespace platform
