#pragma once
#include "db/RecordSet.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// A lookup's pick list of a column's distinct values read from the column's index one step at a
// time (each value the next larger than the one before), not from the whole table: values that
// differ only in letter case are one, as the column compares them, and rows without a value give
// one empty entry, first (as ascending order puts it on both backends).
namespace DistinctValues {

db::RecordSet read(const QSqlDatabase& conn, const QString& table, const QString& column);
// The statements read() runs: the values, then whether a row has none.
QStringList statements(const QSqlDatabase& conn, const QString& table, const QString& column);

} // namespace DistinctValues
