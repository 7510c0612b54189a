#pragma once
#include "db/RecordSet.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

// Budgets and PM jobs kept per truck. The deletes span two tables: each runs as one transaction, so a
// failure between its statements leaves both tables as they were (lines whose index is gone
// would be picked up by a later budget of the same truck).
namespace PMStore {

// A truck's saved budget: its CustPMsummary row and its PM job (its CustPMdata lines), under
// whichever key, as the budget window finds them.
void DeleteTruckBudget(const QSqlDatabase& conn, const QString& serial);
// A PM job: its PMJobIndex row and its PMJobDefinition lines.
void DeletePMJob(const QSqlDatabase& conn, qint16 repId, const QDateTime& creationTime);

// The services a year, labour times and labour rate of the truck's saved summary (CustPMsummary),
// whatever budget it was saved under; a row of this budget's key first where older saves left
// more than one.
db::RecordSet TruckCountsAndTimes(const QSqlDatabase& conn, qint32 budgetKey, const QString& serial);

} // namespace PMStore
