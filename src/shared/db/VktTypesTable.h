#pragma once
#include "Schema.h"

namespace db {

// Kit types; VktType arrives scrambled.
namespace vkttypes {
inline const QString table = QStringLiteral("VKTtypes");
inline const QString VktCode = QStringLiteral("VktCode");
inline const QString VktType = QStringLiteral("VktType");
} // namespace vkttypes

Table vktTypesTable();

} // namespace db
