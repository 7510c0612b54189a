/*
 * Finds the program folder and the data folder, each of which can be replaced by a non-empty
 * override, and looks up files in them without regard to letter case. dataFile and programFile
 * both go through fileIn, which prefers an existing file whose name matches in any case and
 * otherwise builds the path. dataFolder tries the override, then the installation settings, then
 * the generic data location, and creates the folder on each call. protectNewFiles reads
 * dataFolder, so a setDataFolder meant to count must come before it.
 */
#include "Folders.h"

#include "InstallationSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QFile>

#include <sys/stat.h>

namespace platform {

namespace {

// A function-local static is built on its first call, so the override is ready whatever the order
// of static initialization; empty means no override.
QString& programFolderOverride()
{
    static QString folder;
    return folder;
}

QString& dataFolderOverride()
{
    static QString folder;
    return folder;
}

// With "Letters.TXT" in the folder, name "letters.txt" gives folder/Letters.TXT; with no match it
// gives folder/letters.txt.
QString fileIn(const QString& folder, const QString& name)
{
    const QString found = findFileNoCase(folder, name);
    return found.isEmpty() ? QDir(folder).filePath(name) : found;
}

} // namespace

QString programFolder()
{
    if (!programFolderOverride().isEmpty())
        return programFolderOverride();
    // Before the application object exists (xwplus opens its connection that early) the running
    // program's own file tells, as it tells Qt.
    if (!QCoreApplication::instance())
        return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    return QCoreApplication::applicationDirPath();
}

void setProgramFolder(const QString& folder)
{
    programFolderOverride() = folder;
}

QString dataFolder()
{
    QString folder = dataFolderOverride();
    if (folder.isEmpty())
        folder = installation().dataFolder();
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                 + QStringLiteral("/TorvanSuite");
    // The result of mkpath is ignored, so a folder that cannot be created is still returned.
    QDir().mkpath(folder);
    return QDir::cleanPath(folder);
}

void protectNewFiles()
{
    ::umask(S_IRWXG | S_IRWXO);
    struct stat info {};
    // dataFolder() has just created the folder. With set-group-ID on, the mask becomes 007, so the
    // group keeps its bits.
    if (::stat(QFile::encodeName(dataFolder()).constData(), &info) == 0 && (info.st_mode & S_ISGID))
        ::umask(S_IRWXO);
}

void setDataFolder(const QString& folder)
{
    dataFolderOverride() = folder;
}

QString unusedFilePath(const QString& path)
{
    if (!QFileInfo::exists(path))
        return path;
    const QFileInfo info(path);
    const QDir folder = info.dir();
    // Only the last extension is split off: "a.tar.gz" gives stem "a.tar" and suffix ".gz".
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    QString stem = info.completeBaseName();
    // "parts-2.pdf" beside "parts.pdf" goes on with "parts-3.pdf", not "parts-2-2.pdf".
    if (const qsizetype dash = stem.lastIndexOf(QLatin1Char('-')); dash > 0) {
        bool number = false;
        stem.mid(dash + 1).toInt(&number);
        // Only a number after the dash with the unnumbered file present counts: for "parts-2.pdf"
        // with "parts.pdf" existing the stem becomes "parts", and the loop then tries parts-2.pdf
        // (taken) and returns parts-3.pdf.
        if (number && QFileInfo::exists(folder.filePath(stem.left(dash) + suffix)))
            stem = stem.left(dash);
    }
    QString free;
    // The empty check forces at least one try, so numbering always starts at 2.
    for (int n = 2; free.isEmpty() || QFileInfo::exists(free); ++n)
        free = folder.filePath(QStringLiteral("%1-%2%3").arg(stem).arg(n).arg(suffix));
    return free;
}

QString findFileNoCase(const QString& folder, const QString& name)
{
    if (name.isEmpty())
        return {};
    const QDir dir(folder);
    const QFileInfo exact(dir.filePath(name));
    // An exact hit returns without listing the folder.
    if (exact.isFile() && exact.fileName() == name)
        return exact.filePath();
    // Entries come sorted by name, so among several case variants the first in that order wins;
    // hidden entries count too.
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return {};
}

QString dataFile(const QString& name)
{
    return fileIn(dataFolder(), name);
}

QString programFile(const QString& name)
{
    return fileIn(programFolder(), name);
}

} // namespace platform
