#pragma once
#include "db/RecordSet.h"

#include <QSqlDatabase>
#include <QString>

// The OEM price lookup's reads of the price table and of the date it was loaded. Database errors
// pass on.
namespace OemPriceStore {

// The makers of the price table, one row each, in order.
db::RecordSet makers(const QSqlDatabase& conn);
// The load date row of the price table (none when the table was altered).
db::RecordSet loadDate(const QSqlDatabase& conn);
// Price and description of a maker's part.
db::RecordSet price(const QSqlDatabase& conn, const QString& maker, const QString& part);

} // namespace OemPriceStore
