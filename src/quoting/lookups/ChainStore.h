#pragma once
#include "db/RecordSet.h"

#include <QSqlDatabase>
#include <QString>

// The chain lookup's reads of the chain table. Database errors pass on.
namespace ChainStore {

// The three pick lists, each distinct and in order.
db::RecordSet makers(const QSqlDatabase& conn);
db::RecordSet bulkPartNumbers(const QSqlDatabase& conn);
db::RecordSet ansiStandards(const QSqlDatabase& conn);
// The three together, in one statement.
struct Lists
{
    db::RecordSet makers, bulkPartNumbers, ansiStandards;
};
Lists lists(const QSqlDatabase& conn);
// The statement lists() runs.
QString listsStatement(const QSqlDatabase& conn);
// Every lift-chain part number of a maker, in the table's order.
db::RecordSet makerPartNumbers(const QSqlDatabase& conn, const QString& maker);
// Every column of the chains found (the price per foot is the eighth).
db::RecordSet byMakerPart(const QSqlDatabase& conn, const QString& maker, const QString& part);
db::RecordSet byBulkPartNumber(const QSqlDatabase& conn, const QString& part);
db::RecordSet byAnsiStandard(const QSqlDatabase& conn, const QString& standard);

} // namespace ChainStore
