#pragma once
#include "RecordSet.h"

#include <QSqlDatabase>

namespace db {

// Runs a query without parameters and reads its rows straight from the ODBC driver, a few hundred
// at a time, into a record set cut off from the connection. For long lists: reading value by
// value through Qt costs about five times as much. Columns of text and numbers only; for any
// other column, or a text longer than the reader's buffers, it reads the ordinary way (select).
// Throws DbError on failure.
RecordSet selectInBlocks(const QSqlDatabase& db, const QString& sql);

} // namespace db
