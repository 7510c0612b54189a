#pragma once
#include "Schema.h"

namespace db {

// Service operation areas; CODE is the first letter of DESCRIPTION.
namespace jobarea {
inline const QString table = QStringLiteral("jobarea");
inline const QString CODE = QStringLiteral("CODE");
inline const QString DESCRIPTION = QStringLiteral("DESCRIPTION");
} // namespace jobarea

Table jobAreaTable();

} // namespace db
