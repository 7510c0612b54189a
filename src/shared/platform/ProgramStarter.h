#pragma once

#include <QString>
#include <QStringList>

namespace platform {

struct StartResult {
    bool ok = false;
    QString program;         // the file started, or the path that was looked for
    QStringList arguments;
    QString error;           // why it failed, naming the path; empty on success
    qint64 pid = 0;          // the started process, when known
    explicit operator bool() const { return ok; }
};

// Starts other programs, detached: the caller never waits for them. Arguments go to the
// program as separate argv entries, never through a shell, so blanks, quotes and "|"
// inside an argument arrive unchanged. A secret (a password) never goes into argv or the
// environment, which every local user can read: it is written, as UTF-8 and without an end of
// line, into a pipe that is the started program's standard input, and the pipe is closed.
class ProgramStarter {
public:
    virtual ~ProgramStarter();

    // Starts a program by the name the original knew it under ("xwplus.exe", "Rigwell")
    // from folder (programFolder() when empty); see resolve() for how the file is found.
    // Fails with "File not found: <folder>/<name>" when there is no such file.
    virtual StartResult startByName(const QString& name, const QStringList& arguments = {},
                                    const QString& folder = {}, const QString& secret = {});
    // Starts the program at a full path (the dealer's own programs, the word processor).
    // The working folder is the program's own folder. With a null secret the program
    // inherits this program's standard input.
    virtual StartResult startPath(const QString& path, const QStringList& arguments = {},
                                  const QString& secret = {}) = 0;

    // The file in folder that a program name means, or an empty string: the name with a
    // trailing ".exe" dropped, matched without regard to case (an exact match wins); failing
    // that, a file literally named with ".exe". Backslashes in the name separate folders.
    static QString resolve(const QString& folder, const QString& name);
    // Why path cannot be started ("File not found: ...", "Not a program file: ...",
    // "Permission denied: ... is not executable"), or an empty string when it can.
    static QString checkProgram(const QString& path);
};

ProgramStarter& programStarter();
// Installs a double; nullptr restores the real starter. The caller keeps ownership.
void setProgramStarter(ProgramStarter* starter);

} // namespace platform
