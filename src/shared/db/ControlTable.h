#pragma once
#include "Schema.h"

namespace db {

// The access code of the confidential customer terms, kept as a hash.
namespace control {
inline const QString table = QStringLiteral("Control");
inline const QString Code = QStringLiteral("Code");
} // namespace control

Table controlTable();

} // namespace db
