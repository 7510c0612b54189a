#pragma once
#include <QSqlDatabase>
#include <QStringList>

// What the installation tool does to a database, apart from reading its arguments.
namespace Installer {

// An SQLite database in a set-group-ID folder (the installation's group's, as the README makes
// it) is given the folder's group and mode 0660, so that every clerk's program can write it;
// elsewhere, and on other backends, nothing changes.
void shareSqliteFile(const QSqlDatabase& conn);
// Shares an SQLite database as above, creates or upgrades the schema and writes the catalogue rows of the reports in the program
// folder's "reports" folder; returns what was added.
QStringList installSchema(QSqlDatabase& conn);
// Writes the catalogue rows of every report definition (*.json) in the folder whose description
// the catalogue lacks; returns the descriptions added. A file that is no definition is passed
// over with a warning on standard error.
QStringList seedReports(const QSqlDatabase& conn, const QString& folder);
// Creates the "admin" log-in with every right and the given password. False when it exists
// already (it is then left as it is).
bool createAdmin(const QSqlDatabase& conn, const QString& password);
// Sets a log-in's password; false when there is no such log-in.
bool setPassword(const QSqlDatabase& conn, const QString& login, const QString& password);
// Adds a log-in with the given rights (the demo's service user); false when it exists.
bool addUser(const QSqlDatabase& conn, const QString& login, const QString& name, const QString& password,
             const QStringList& rights);

} // namespace Installer
