#pragma once
#include "db/RecordSet.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// A lookup's pick list of a column's distinct values read from the column's index one step at a
// time (each value the next larger than the one before), not from the whole table: values that
// differ only in letter case are one, as the column compares them, and rows without a value give
// one empty entry, first (as ascending order puts it on both backends).
namespace DistinctValues {

// AsStored: values compared and given as stored, letter case counting (read by an index that keeps
// the column as stored). Many: a list of thousands of values of a text column, read in one pass
// over the column's folded index (on SQLite its case-blind index), cheaper than a step per value; of values that
// differ only in letter case one is given, as a plain DISTINCT gives one.
enum class Compare { AsColumn, AsStored, Many };

struct List
{
    QString column;
    Compare compare = Compare::AsColumn;
};

db::RecordSet read(const QSqlDatabase& conn, const QString& table, const QString& column, Compare compare = Compare::AsColumn);
// Several lists of one table's columns of one type, in one statement (one wait for the server
// instead of one per list); each as read() gives it, in the order asked.
QList<db::RecordSet> read(const QSqlDatabase& conn, const QString& table, const QList<List>& lists);
// The statement read() runs.
QString statement(const QSqlDatabase& conn, const QString& table, const QList<List>& lists);
QStringList statements(const QSqlDatabase& conn, const QString& table, const QString& column,
                       Compare compare = Compare::AsColumn);

} // namespace DistinctValues
