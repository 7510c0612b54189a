#pragma once
#include "Schema.h"

namespace db {

// Tire brands offered in the truck window.
namespace tirebrands {
inline const QString table = QStringLiteral("TireBrands");
inline const QString Brand = QStringLiteral("Brand");
} // namespace tirebrands

Table tireBrandsTable();

} // namespace db
