#pragma once
#include "Schema.h"

namespace db {

// Fluid capacities per model and PM series code.
namespace pmcap {
inline const QString table = QStringLiteral("PMCAP");
inline const QString Model = QStringLiteral("Model");
inline const QString Series = QStringLiteral("Series");
inline const QString Fluid = QStringLiteral("Fluid");
inline const QString Qty = QStringLiteral("Qty");
inline const QString Measure = QStringLiteral("Measure");
} // namespace pmcap

Table pmCapTable();

} // namespace db
