#pragma once
#include "Schema.h"

namespace db {

// Part type codes of planned maintenance.
namespace partstype {
inline const QString table = QStringLiteral("PartsType");
inline const QString Type_Code = QStringLiteral("Type Code");
inline const QString Type_Desc = QStringLiteral("Type Desc");
} // namespace partstype

Table partsTypeTable();

} // namespace db
