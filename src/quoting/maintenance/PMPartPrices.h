#pragma once
#include "PMPricing.h"

#include <QSqlDatabase>
#include <QStringList>

// The part prices the budget reads: the maker's price list and the dealer's own PM parts, each
// part number's first row, by part number as the database compares it.
namespace PMPartPrices {

PMPricing::Prices priceList(const QSqlDatabase& conn, const QString& maker, const QStringList& parts);
PMPricing::Prices dealerList(const QSqlDatabase& conn, const QStringList& parts);

} // namespace PMPartPrices
