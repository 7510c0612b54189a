#pragma once
#include "Schema.h"

namespace db {

// The dealer's guide labour hours, one row per seven-character job code.
namespace servlabor {
inline const QString table = QStringLiteral("ServLabor");
inline const QString JobCode = QStringLiteral("JobCode");
inline const QString LaborHours = QStringLiteral("LaborHours");
} // namespace servlabor

Table servLaborTable();

} // namespace db
