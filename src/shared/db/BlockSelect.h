#pragma once
#include "RecordSet.h"

#include <QSqlDatabase>

namespace db {

// Runs a query without parameters and reads its rows straight from the ODBC driver, a few hundred
// at a time, into a record set cut off from the connection. For long lists: reading value by
// value through Qt costs about five times as much. Columns of text, numbers, date-times and short
// binary values; for any other column, or a value longer than the reader's buffers, it runs the
// query again the ordinary way (select), so the query must give the same rows twice.
// Throws DbError on failure.
RecordSet selectInBlocks(const QSqlDatabase& db, const QString& sql);

} // namespace db
