#include "modDBFunctionsBrindlow.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Schema.h"
#include "db/StoredProcedures.h"
#include "platform/Folders.h"
#include "platform/MessageBoxes.h"
#include "platform/ProgramStarter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSysInfo>
#include <QWidget>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace modDBFunctionsBrindlow {

static QSqlDatabase connectionOr(const QSqlDatabase& given)
{
    return given.isValid() ? given : db::programConnection();
}

// A folder only this user can have made and only this user can write: owned by the user, mode
// 0700, not a symbolic link. Another user who made it first could hold the lock in it.
static bool ownFolder(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode)
           && info.st_uid == ::geteuid() && (info.st_mode & 07777) == 0700;
}

// Where the single-instance lock is kept: XDG_RUNTIME_DIR when it is the user's own, else
// ~/.torvansuite under the same condition, with the machine's name in the file's (a home folder
// may be shared by several workstations); empty when neither will do.
static QString instanceLockFile(const QString& programName)
{
    const QString name = programName.toLower() + ".instance.lock";
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && ownFolder(runtime))
        return runtime + "/" + name;
    const QString dir = QDir::homePath() + "/.torvansuite";
    ::mkdir(QFile::encodeName(dir).constData(), 0700);
    if (!ownFolder(dir))
        return QString();
    return dir + "/" + QSysInfo::machineHostName() + "." + name;
}

bool HoldInstanceLock(const QString& programName)
{
    // Held for the life of the process; the lock goes with it, also after a crash.
    static std::unique_ptr<QLockFile> lock;
    static QString held;
    const QString file = instanceLockFile(programName);
    // Without a folder of its own no other instance can be told apart: the program runs.
    if (file.isEmpty() || (lock && file == held))
        return true;
    auto candidate = std::make_unique<QLockFile>(file);
    candidate->setStaleLockTime(0);
    if (!candidate->tryLock(0))
        return false;
    lock = std::move(candidate);
    held = file;
    return true;
}

bool CheckPrevInstance(const QString& programName)
{
    if (HoldInstanceLock(programName))
        return false;
    platform::msgBox("Another instance of this program is already running.", platform::Buttons::Ok,
                     platform::Icon::Information);
    return true;
}

bool SplitCommandLine(const QString& commandLine, QStringList& words)
{
    const QString line = commandLine.trimmed();
    if (line.isEmpty())
        return false;
    words = QStringList{line};
    QString rest = line;
    qsizetype blank = rest.indexOf(' ');
    while (blank >= 0) {
        words << rest.left(blank);
        rest = rest.mid(blank).trimmed();
        blank = rest.indexOf(' ');
        if (blank < 0 && !rest.isEmpty())
            words << rest;
    }
    return true;
}

void CloseAllAndExit()
{
    try {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() || w->isWindow())
                w->close();
    } catch (...) {
    }
    try {
        db::closeConnection();
    } catch (...) {
    }
    QCoreApplication::quit();
}

QString RowVersionToHex(const QVariant& rowVersion)
{
    const QByteArray b = rowVersion.toByteArray();
    if (rowVersion.isNull() || b.size() != 8)
        throw db::DbError(-1, "The row version is missing or not 8 bytes long.");
    return "0x" + QString::fromLatin1(b.toHex()).toUpper();
}

bool UpdateByStoredProc(db::RecordSet& record, const QString& table, const QSqlDatabase& connection)
{
    const QString proc = "kv_" + table + "_UPDATE";
    const QStringList params = db::StoredProcedures::parameters(proc);
    QHash<QString, QVariant> values;
    for (int i = 1; i < params.size(); ++i) {
        const QString name = params[i].mid(1).toUpper();
        for (int f = 0; f < record.fieldCount(); ++f) {
            if (record.fieldName(f).toUpper() == name) {
                values.insert(params[i], record.value(f));
                break;
            }
        }
    }
    const auto r = db::StoredProcedures::call(connectionOr(connection), proc, values);
    if (r.rowsAffected != 1)
        return false;
    // Keep the record usable for another save without a reload.
    const QStringList keyParam = db::StoredProcedures::parameters("kv_" + table + "_DELETE");
    const QString keyName = keyParam.value(1).mid(1);
    if (record.hasField(keyName))
        record.setValue(keyName, r.key);
    if (record.hasField(db::kConcurTs))
        record.setValue(db::kConcurTs, r.concurTs);
    return true;
}

bool DeleteByStoredProc(qint32 keyValue, const QString& keyName, const QVariant& rowVersion,
                        const QString& table, const QSqlDatabase& connection)
{
    const QString proc = "kv_" + table + "_DELETE";
    const QStringList params = db::StoredProcedures::parameters(proc);
    QHash<QString, QVariant> values;
    for (int i = 1; i < params.size(); ++i) {
        if (params[i].mid(1).toUpper() == keyName.toUpper())
            values.insert(params[i], keyValue);
        else if (params[i].toUpper() == "@CONCUR_TS")
            values.insert(params[i], rowVersion);
    }
    return db::StoredProcedures::call(connectionOr(connection), proc, values).returnValue == 0;
}

static void startMaintenanceProgram(const QString& exe, const QString& dsn, const QString& title)
{
    const platform::StartResult r = platform::programStarter().startByName(exe, {dsn});
    if (!r)
        platform::msgBox("Number:= 53  Description:= " + r.error + "\nSource:= " + exe, platform::Buttons::Ok,
                         platform::Icon::None, title);
}

void StartCustomerProgram(const QString& dsn)
{
    startMaintenanceProgram("clientbook.exe", dsn, "ERROR -- Running Customer Maintenance ... ");
}

void StartTruckProgram(const QString& dsn)
{
    startMaintenanceProgram("Rigwell.exe", dsn, "ERROR -- Running Rigwell ... ");
}

} // namespace modDBFunctionsBrindlow
