/*
 * Forwards the launcher's connection calls to the db layer's program connection functions and adds
 * nothing of its own.
 */
#include "DbConnection.h"

#include "db/Connection.h"

namespace launcher {

QSqlDatabase DbConnection()
{
    return db::programConnection();
}

QSqlDatabase openDbConnection(const QString& dsn)
{
    return db::openInstallationConnection(dsn);
}

void closeDbConnection()
{
    db::closeConnection();
}

} // namespace launcher
