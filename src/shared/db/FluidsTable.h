#pragma once
#include "Schema.h"

namespace db {

// Fluid part numbers of planned maintenance.
namespace fluids {
inline const QString table = QStringLiteral("Fluids");
inline const QString PartNo = QStringLiteral("PartNo");
inline const QString Description = QStringLiteral("Description");
} // namespace fluids

Table fluidsTable();

} // namespace db
