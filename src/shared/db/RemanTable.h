#pragma once
#include "Schema.h"

namespace db {

// Remanufactured parts. The lookup reads the cost by position, so Cost stays fourth.
namespace reman {
inline const QString table = QStringLiteral("REMAN");
inline const QString PN = QStringLiteral("PN");
inline const QString Desc = QStringLiteral("Desc");
inline const QString StatusInfo = QStringLiteral("StatusInfo");
inline const QString Cost = QStringLiteral("Cost");
inline const QString Core = QStringLiteral("Core");
} // namespace reman

Table remanTable();

} // namespace db
