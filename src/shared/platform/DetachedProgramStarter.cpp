#include "DetachedProgramStarter.h"

#include <QFileInfo>
#include <QProcess>

namespace platform {

StartResult DetachedProgramStarter::startPath(const QString& path, const QStringList& arguments)
{
    StartResult result;
    result.program = path;
    result.arguments = arguments;
    result.error = checkProgram(path);
    if (!result.error.isEmpty())
        return result;

    QProcess process;
    process.setProgram(path);
    process.setArguments(arguments);
    process.setWorkingDirectory(QFileInfo(path).absolutePath());
    if (!process.startDetached()) {
        result.error = QStringLiteral("Could not start %1: %2").arg(path, process.errorString());
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace platform
