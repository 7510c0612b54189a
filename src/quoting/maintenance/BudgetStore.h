#pragma once
#include "db/RecordSet.h"

#include <QSqlDatabase>
#include <QString>

// What the budget window reads of a truck's PM job: its saved lines and counts, and the series
// templates its options match. Database failures are thrown.
namespace BudgetStore {

// The truck's CustPMdata lines, whatever budget they were saved under: the serial alone decides.
db::RecordSet TruckJobLines(const QSqlDatabase& conn, const QString& serial);
// The truck's saved counts and hours of the three services and its PM labour rate.
db::RecordSet TruckJobCounts(const QSqlDatabase& conn, const QString& serial);
// The PMJobIndex rows of the series code and options, the first representative's oldest first.
db::RecordSet Templates(const QSqlDatabase& conn, const QString& pmCode, const QString& engine, qint16 fuel,
                        qint16 ignition, qint16 transmission);

} // namespace BudgetStore
