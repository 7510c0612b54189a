#pragma once
#include "Schema.h"

namespace db {

// Kit contents; Part No arrives scrambled.
namespace vktcontents {
inline const QString table = QStringLiteral("VKTcontents");
inline const QString Kit_Number = QStringLiteral("Kit Number");
inline const QString Part_No = QStringLiteral("Part No");
inline const QString Description = QStringLiteral("Description");
inline const QString Qty = QStringLiteral("Qty");
} // namespace vktcontents

Table vktContentsTable();

} // namespace db
