#pragma once
#include "DbError.h"

#include <QSqlDatabase>
#include <QString>

class QSqlQuery;

namespace db {

enum class Backend { SQLite, PostgreSQL, Other };

// Each program keeps one connection for its whole run; this is its name in QSqlDatabase.
inline constexpr const char* kProgramConnection = "program";

// The ODBC connection string, whole: "DSN=", the name, the user and the password, each value
// braced where ODBC requires it, so that no value can add keys of its own. Throws DbError when
// the name cannot be a data source name (ODBC forbids []{}(),;?*=!@\ in one; a blank cannot pass
// from the launcher to xwplus).
QString connectionString(const QString& dsn, const QString& user, const QString& password);

// Opens (replacing any earlier one of that name) a connection to an ODBC data source with the
// given database user and password. Throws DbError when it cannot be opened.
QSqlDatabase openConnection(const QString& dsn, const QString& user, const QString& password,
                            const QString& connectionName = QString::fromLatin1(kProgramConnection));

// A second connection to the database that `of` is open on, as the same user and with the same
// settings, opened on the calling thread and serving only it; closed with closeConnection(name).
// Throws DbError when it cannot be opened.
QSqlDatabase openSibling(const QSqlDatabase& of, const QString& connectionName);

// The data source name a connection was opened on; empty for an unknown connection.
QString dataSourceOf(const QString& connectionName);

// Opens with the user and password of the installation settings. When the database refuses
// them, the error names the settings file that holds them.
QSqlDatabase openInstallationConnection(const QString& dsn,
                                        const QString& connectionName = QString::fromLatin1(kProgramConnection));

// The program's connection (may be invalid or closed when none is open). A connection that was
// lost (the server went away, the SQLite file is no longer where it was opened) is opened again
// here, at the next action; while that fails it stays closed and every statement on it fails
// with DbError::connectionLost().
QSqlDatabase programConnection();

// Before a statement: throws DbError::connectionLost() when db was lost, and checks the thread
// (checkThread).
void checkConnection(const QSqlDatabase& db);
// A connection and its queries serve only the thread that opened it (or the one it was handed
// to): the driver's statements and the kept queries are not guarded. A call from another thread
// throws DbError with the check on (test programs switch it on); otherwise it is warned of.
void checkThread(const QSqlDatabase& db);
void setCheckThreads(bool on);
// Makes Qt's ODBC driver plugin on the calling thread. A plugin first made on another thread is
// moved to the main one through the application object, which must then be complete.
void loadDriver();
// The error to throw for a failed statement on db: DbError::connectionLost() when the
// connection is gone (it is then closed, and programConnection() opens it again), else the
// driver's error.
DbError statementError(const QSqlDatabase& db, const QSqlError& error, const QString& context = {});
// The same for a failed statement of q, and DbError::recordsBusy() when it waited for rows
// another connection holds until its bounded wait ran out (PostgreSQL's lock_timeout, set when
// the connection opens; SQLite's busy timeout, the data source's Timeout=).
DbError statementError(const QSqlDatabase& db, const QSqlQuery& q, const QString& context = {});
void closeConnection(const QString& connectionName = QString::fromLatin1(kProgramConnection));

// Which database engine is behind an open ODBC connection.
Backend backendOf(const QSqlDatabase& db);

// A table or column name quoted for the connected backend: "double quotes" everywhere; lower case
// on PostgreSQL, where the tables are created in lower case so that names stay case-blind.
QString quoteName(const QSqlDatabase& db, const QString& name);
QString quoteName(Backend backend, const QString& name);

// Columns for a select list, each one PostgreSQL's ODBC driver takes for a computed value, under
// the column's own name: for a column read straight from a table that driver looks the whole table up
// in the catalogue the first time a connection reads it (Qt asks every column for its base table),
// which on a fresh connection costs more than a small read. Same values and types. Elsewhere the
// quoted columns themselves (SQLite's driver would type a computed date as text).
QString valuesOf(Backend backend, const QStringList& columns);
QString valuesOf(const QSqlDatabase& db, const QStringList& columns);

// Replaces every {Name} in a statement by the quoted name. Only for names the program itself
// writes, never for values. With the check on (test programs switch it on), a name that is no
// table or column of the schema registry throws DbError.
QString sqlText(const QSqlDatabase& db, const QString& tmpl);
QString sqlText(Backend backend, const QString& tmpl);
void setCheckSqlNames(bool on);

} // namespace db
