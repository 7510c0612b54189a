#pragma once
#include "db/RecordSet.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The OEM price lookup's reads of the price table and of the date it was loaded. Database errors
// pass on.
namespace OemPriceStore {

// The makers of the price table, one row each, in order: read from the maker index, makers that
// differ only in letter case as one, and one empty entry first for prices without a maker.
db::RecordSet makers(const QSqlDatabase& conn);
// The statements makers() runs: the makers, then whether a price has none.
QStringList makersStatements(const QSqlDatabase& conn);
// The load date row of the price table (none when the table was altered).
db::RecordSet loadDate(const QSqlDatabase& conn);
// Price and description of a maker's part.
db::RecordSet price(const QSqlDatabase& conn, const QString& maker, const QString& part);

} // namespace OemPriceStore
