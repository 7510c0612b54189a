#pragma once
#include <QSqlDatabase>
#include <QStringList>

namespace db {

// Creates the shared database's tables on an open connection, or brings an older database up to
// the current description: missing tables, columns, indexes and row-version triggers are added;
// nothing present is dropped or changed. Returns what it did (empty when nothing was missing).
// Throws DbError.
QStringList installSchema(QSqlDatabase& db);

} // namespace db
