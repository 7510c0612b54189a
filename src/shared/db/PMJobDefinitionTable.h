#pragma once
#include "Schema.h"

namespace db {

// The part lines of a series template, under the template's key (RepID, CreationTime).
namespace pmjobdefinition {
inline const QString table = QStringLiteral("PMJobDefinition");
inline const QString RepID = QStringLiteral("RepID");
inline const QString CreationTime = QStringLiteral("CreationTime");
inline const QString PMtype = QStringLiteral("PMtype");
inline const QString Mfr = QStringLiteral("Mfr");
inline const QString PartNo = QStringLiteral("PartNo");
inline const QString Description = QStringLiteral("Description");
inline const QString PartType = QStringLiteral("PartType");
inline const QString Qty = QStringLiteral("Qty");
} // namespace pmjobdefinition

Table pmJobDefinitionTable();

} // namespace db
