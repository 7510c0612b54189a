#pragma once
#include "Schema.h"

namespace db {

// Model costs of the ZARN reference data; nothing in the suite reads it.
namespace zarncost {
inline const QString table = QStringLiteral("COST");
inline const QString MODEL = QStringLiteral("MODEL");
inline const QString FAMILY = QStringLiteral("FAMILY");
inline const QString COST = QStringLiteral("COST");
} // namespace zarncost

Table zarnCostTable();

} // namespace db
