/*
 * Finds and starts other programs by a relative name, possibly with backslashes and a ".exe"
 * ending. startByName picks the base folder, resolve walks each folder of the name without regard
 * to case through resolveFolder, then looks for the file through findFileNoCase, and the path
 * found goes to the subclass's startPath. When nothing is found, a failed StartResult names the
 * path the program would have had, as built by expectedPath. checkProgram reports why an existing
 * path cannot be run. programStarter and setProgramStarter reach the shared starter through
 * Installed.
 */
#include "ProgramStarter.h"

#include "DetachedProgramStarter.h"
#include "Folders.h"
#include "Installed.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

ProgramStarter::~ProgramStarter() = default;

namespace {

// Drops four characters only when the name ends in ".exe" in any case: "Rigwell.EXE" gives
// "Rigwell", while "Rigwell" comes back unchanged.
QString withoutExe(const QString& name)
{
    if (name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        return name.left(name.size() - 4);
    return name;
}

// The path a program name would have had, for the error message.
QString expectedPath(const QString& folder, const QString& name)
{
    // For folder "/opt/app" and name "Sub\Tool.exe" this gives "/opt/app/Sub/Tool"; cleanPath
    // removes doubled slashes and "." or ".." steps.
    QString relative = withoutExe(name);
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::cleanPath(QDir(folder).filePath(relative));
}

// Finds each folder of a relative path without regard to case.
QString resolveFolder(const QString& base, const QStringList& parts)
{
    QString current = base;
    for (const QString& part : parts) {
        // Empty parts come from a leading, trailing or doubled separator in the name; both these
        // and "." leave the current folder as it is.
        if (part.isEmpty() || part == QLatin1String("."))
            continue;
        const QDir dir(current);
        // An exactly named folder is taken before any listing, so a case variant can only be
        // chosen when the exact name is not a folder.
        if (dir.exists(part) && QFileInfo(dir.filePath(part)).isDir()) {
            current = dir.filePath(part);
            continue;
        }
        QString match;
        // The first entry in the listing's order that equals the part without regard to case is
        // taken.
        for (const QString& entry : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                match = entry;
                break;
            }
        }
        // A folder with no match makes the whole name unresolvable.
        if (match.isEmpty())
            return {};
        current = dir.filePath(match);
    }
    return current;
}

} // namespace

QString ProgramStarter::resolve(const QString& folder, const QString& name)
{
    // The name is copied because replace changes its string in place; "Bin\xwplus.exe" splits into
    // the folder part "Bin" and the file name "xwplus.exe".
    QStringList parts = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    const QString fileName = parts.takeLast();
    // An empty name, or a name ending in a separator, leaves no file name to look for.
    if (fileName.isEmpty())
        return {};
    const QString dir = resolveFolder(folder, parts);
    if (dir.isEmpty())
        return {};

    QString found = findFileNoCase(dir, withoutExe(fileName));
    // The literal ".exe" name is tried only when the name had that ending and the stem alone found
    // nothing.
    if (found.isEmpty() && withoutExe(fileName) != fileName)
        found = findFileNoCase(dir, fileName);
    return found.isEmpty() ? QString() : QDir::cleanPath(found);
}

QString ProgramStarter::checkProgram(const QString& path)
{
    const QFileInfo info(path);
    // The checks run in this order, so a folder is reported as not a program file before its
    // permissions are looked at.
    if (!info.exists())
        return QStringLiteral("File not found: %1").arg(path);
    if (!info.isFile())
        return QStringLiteral("Not a program file: %1").arg(path);
    if (!info.isExecutable())
        return QStringLiteral("Permission denied: %1 is not executable").arg(path);
    return {};
}

StartResult ProgramStarter::startByName(const QString& name, const QStringList& arguments, const QString& folder,
                                        const QString& secret)
{
    // An empty folder means the program's own folder.
    const QString base = folder.isEmpty() ? programFolder() : folder;
    const QString path = resolve(base, name);
    // The result keeps ok false; its program is the expected path, so the error message names
    // where the file was looked for.
    if (path.isEmpty()) {
        StartResult result;
        result.program = expectedPath(base, name);
        result.arguments = arguments;
        result.error = QStringLiteral("File not found: %1").arg(result.program);
        return result;
    }
    // The resolved path goes straight to startPath; any check of permissions is left to that
    // subclass.
    return startPath(path, arguments, secret);
}

ProgramStarter& programStarter() { return Installed<ProgramStarter, DetachedProgramStarter>::current(); }
void setProgramStarter(ProgramStarter* starter) { Installed<ProgramStarter, DetachedProgramStarter>::standIn = starter; }

} // namespace platform
