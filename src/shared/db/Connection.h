#pragma once
#include <QSqlDatabase>
#include <QString>

namespace db {

enum class Backend { SQLite, PostgreSQL, Other };

// Each program keeps one connection for its whole run; this is its name in QSqlDatabase.
inline constexpr const char* kProgramConnection = "program";

// Opens (replacing any earlier one of that name) a connection to an ODBC data source with the
// installation's database user and password. Throws DbError when it cannot be opened.
QSqlDatabase openConnection(const QString& dsn, const QString& user, const QString& password,
                            const QString& connectionName = QString::fromLatin1(kProgramConnection));

// Opens with the user and password of the installation settings.
QSqlDatabase openInstallationConnection(const QString& dsn,
                                        const QString& connectionName = QString::fromLatin1(kProgramConnection));

// The program's connection (may be invalid or closed when none is open).
QSqlDatabase programConnection();
void closeConnection(const QString& connectionName = QString::fromLatin1(kProgramConnection));

// Which database engine is behind an open ODBC connection.
Backend backendOf(const QSqlDatabase& db);

// A table or column name quoted for the connected backend: "double quotes" everywhere; lower case
// on PostgreSQL, where the tables are created in lower case so that names stay case-blind.
QString quoteName(const QSqlDatabase& db, const QString& name);
QString quoteName(Backend backend, const QString& name);

// Replaces every {Name} in a statement by the quoted name. Only for names the program itself
// writes, never for values. With the check on (test programs switch it on), a name that is no
// table or column of the schema registry throws DbError.
QString sqlText(const QSqlDatabase& db, const QString& tmpl);
QString sqlText(Backend backend, const QString& tmpl);
void setCheckSqlNames(bool on);

} // namespace db
