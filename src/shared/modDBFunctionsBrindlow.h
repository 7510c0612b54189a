#pragma once
#include "db/RecordSet.h"

#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>

// Database and process routines that both programs link.
namespace modDBFunctionsBrindlow {

// True when another instance of this program already runs for this user on this machine (the
// lock lies in XDG_RUNTIME_DIR or ~/.torvansuite, whichever is a folder of the user's own with
// mode 0700; with neither, the program runs unguarded); then it has shown
// "Another instance of this program is already running." and the caller must end at once.
bool CheckPrevInstance(const QString& programName);
// The same test without a word: true when this process holds the lock (taking it now if it is
// free) or none can be held, false when another instance holds it. Needs no application object.
bool HoldInstanceLock(const QString& programName);

// Element 0 is the whole trimmed line, then its blank-separated words; false for an empty line
// (the list is left untouched then).
bool SplitCommandLine(const QString& commandLine, QStringList& words);

// Closes every window (their close handling runs), then closes and releases the program's
// connection; every error is ignored.
void CloseAllAndExit();

// "0x" and 16 upper-case hex digits. Throws db::DbError for a value that is not 8 bytes.
QString RowVersionToHex(const QVariant& rowVersion);

// Writes the current record through kv_<table>_UPDATE on the program's connection. True when
// exactly one row was affected; a new record's key and every written record's row version are
// read back into the record set. Database errors are thrown as db::DbError.
bool UpdateByStoredProc(db::RecordSet& record, const QString& table,
                        const QSqlDatabase& connection = QSqlDatabase());

// Deletes through kv_<table>_DELETE; true when the procedure returned 0.
bool DeleteByStoredProc(qint32 keyValue, const QString& keyName, const QVariant& rowVersion,
                        const QString& table, const QSqlDatabase& connection = QSqlDatabase());

// The suite's customer and truck maintenance programs, started from the program folder with the
// data source name; a failure is shown and the caller carries on.
void StartCustomerProgram(const QString& dsn);
void StartTruckProgram(const QString& dsn);

} // namespace modDBFunctionsBrindlow
