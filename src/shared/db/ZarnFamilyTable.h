#pragma once
#include "Schema.h"

namespace db {

// Model families of the ZARN reference data; nothing in the suite reads it.
namespace zarnfamily {
inline const QString table = QStringLiteral("FAMILY");
inline const QString FAMILY = QStringLiteral("FAMILY");
inline const QString DESCRIPTION = QStringLiteral("DESCRIPTION");
} // namespace zarnfamily

Table zarnFamilyTable();

} // namespace db
