#pragma once
#include "Schema.h"

namespace db {

// The kit chart; MFR and Model arrive scrambled.
namespace vktchart {
inline const QString table = QStringLiteral("vktchart");
inline const QString MFR = QStringLiteral("MFR");
inline const QString Model = QStringLiteral("Model");
inline const QString VktCode = QStringLiteral("VktCode");
inline const QString Series = QStringLiteral("Series");
inline const QString Type = QStringLiteral("Type");
inline const QString Kit_No = QStringLiteral("Kit No");
inline const QString Comments = QStringLiteral("Comments");
} // namespace vktchart

Table vktChartTable();

} // namespace db
