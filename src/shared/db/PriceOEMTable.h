#pragma once
#include "Schema.h"

namespace db {

// The maker's price list: Mfr TVN marks the maker's own parts, QPL the planned-maintenance price
// list.
namespace priceoem {
inline const QString table = QStringLiteral("PriceOEM");
inline const QString Mfr = QStringLiteral("Mfr");
inline const QString PartNo = QStringLiteral("PartNo");
inline const QString Price = QStringLiteral("Price");
inline const QString Description = QStringLiteral("Description");
} // namespace priceoem

Table priceOEMTable();

} // namespace db
