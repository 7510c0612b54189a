#pragma once
#include "Schema.h"

namespace db {

// Planned-maintenance levels; nothing in the suite reads it.
namespace pmtypes {
inline const QString table = QStringLiteral("PMTypes");
inline const QString PMType = QStringLiteral("PMType");
inline const QString Description = QStringLiteral("Description");
} // namespace pmtypes

Table pmTypesTable();

} // namespace db
