#pragma once
#include "Schema.h"

namespace db {

// Model ranges per brand code; BrandId holds the two-letter brand code. Nothing in the suite reads
// it.
namespace tblmodelrange {
inline const QString table = QStringLiteral("tblModelRange");
inline const QString BrandId = QStringLiteral("BrandId");
inline const QString CODE = QStringLiteral("CODE");
inline const QString ModelRange = QStringLiteral("ModelRange");
} // namespace tblmodelrange

Table modelRangeTable();

} // namespace db
