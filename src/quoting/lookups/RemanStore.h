#pragma once
#include "db/RecordSet.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

// The reman lookup's search of the remanufactured parts.
namespace RemanStore {

// Which part number holds the searched text: the reman part's own or the new part's.
enum class Column { RemanNumber, NewPartNumber };

// Every column of the rows whose part number contains the text anywhere (letters case-blind, "%"
// and "_" taken as themselves), in part number order. Database errors pass on.
db::RecordSet containing(const QSqlDatabase& conn, Column column, const QString& text);

// The statement containing() runs, with its values: the rows are found by the column's trigram
// index and kept only where the plain contains-test holds, so they are exactly its rows.
struct Statement
{
    QString sql;
    QVariantList params;
};
Statement containingStatement(const QSqlDatabase& conn, Column column, const QString& text);

} // namespace RemanStore
