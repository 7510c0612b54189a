#pragma once
#include "Schema.h"

namespace db {

// Truck brands, rebuilt by every periodic update: BrandId is renumbered from 1, trucks hold the
// two-letter Brand.
namespace tblbrand {
inline const QString table = QStringLiteral("tblBrand");
inline const QString BrandId = QStringLiteral("BrandId");
inline const QString MakeCode = QStringLiteral("MakeCode");
inline const QString BrandName = QStringLiteral("BrandName");
inline const QString Brand = QStringLiteral("Brand");
} // namespace tblbrand

Table brandTable();

} // namespace db
