#pragma once
#include <QSqlDatabase>
#include <QString>

namespace launcher {

// The launcher's one connection. Every log-in attempt replaces it by a new one, and the last one is
// kept until the launcher ends; the administration and every window it opens work through it and
// neither open nor close it.
QSqlDatabase DbConnection();

// Opens a new connection to the data source, exactly as given (blanks included), with the
// installation's database user and password; the earlier connection is closed first.
// Throws db::DbError when it cannot be opened.
QSqlDatabase openDbConnection(const QString& dsn);

// Closes and releases the connection at the end of the launcher.
void closeDbConnection();

} // namespace launcher
