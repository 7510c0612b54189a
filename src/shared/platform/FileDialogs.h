#pragma once

#include <QString>

namespace platform {

// Open, save and folder dialogs. Each returns the chosen path, or an empty string when
// the person cancelled.
class FileDialogs {
public:
    virtual ~FileDialogs();

    // filter is either Qt's form ("Text files (*.txt);;All files (*)") or the original's
    // ("Text files (*.txt)|*.txt|All files (*.*)|*.*"); see qtFilter().
    virtual QString openFile(const QString& caption, const QString& startDir = {},
                             const QString& filter = {}) = 0;
    // startDir may end in a proposed file name.
    virtual QString saveFile(const QString& caption, const QString& startDir = {},
                             const QString& filter = {}) = 0;
    virtual QString pickFolder(const QString& caption, const QString& startDir = {}) = 0;

    // Turns a "description|pattern|description|pattern" filter into Qt's form; "*.*"
    // becomes "*" and ";" between patterns a blank. A filter without "|" is returned as is.
    static QString qtFilter(const QString& filter);

    // The pattern of a filter entry that offers the files a person may run, whatever their
    // names (programs here carry no ".exe"): "Executable Files|" + ExecutablePattern. Qt's form
    // shows it as "(*)"; the real open dialog keeps to runnable files while it is chosen.
    static constexpr const char* ExecutablePattern = "<executable>";
};

FileDialogs& fileDialogs();
// Installs a double; nullptr restores the real dialogs. The caller keeps ownership.
void setFileDialogs(FileDialogs* dialogs);

} // namespace platform
