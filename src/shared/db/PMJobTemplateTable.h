/*
 * Names the PMJobTemplate table and its six columns, in the order that pmJobTemplateTable lays
 * them out.
 */
#pragma once
#include "Schema.h"

namespace db {

// The generic planned-maintenance parts template.
namespace pmjobtemplate {
inline const QString table = QStringLiteral("PMJobTemplate");
inline const QString PMType = QStringLiteral("PMType");
inline const QString Mfr = QStringLiteral("Mfr");
inline const QString PartNo = QStringLiteral("PartNo");
inline const QString Description = QStringLiteral("Description");
inline const QString PartType = QStringLiteral("PartType");
inline const QString Qty = QStringLiteral("Qty");
} // namespace pmjobtemplate

// Builds the table's schema from these names, with no key or index.
Table pmJobTemplateTable();

} // namespace db
