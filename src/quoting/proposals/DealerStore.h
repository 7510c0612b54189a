#pragma once
#include "db/RecordSet.h"

#include <QSqlDatabase>
#include <QString>

// The dealer's own rows the proposals read: the dealer record and the dealer's line items. Each
// throws db::DbError.
namespace DealerStore {

// Every column of the dealer record(s), by ID.
db::RecordSet Record(const QSqlDatabase& conn);
// Mfr, PartNum, Descrip and Price of every line item, by description.
db::RecordSet LineItems(const QSqlDatabase& conn);
// The Price of the line item of a maker and part number (empty: none).
db::RecordSet LineItemPrice(const QSqlDatabase& conn, const QString& mfr, const QString& partNum);

} // namespace DealerStore
