#pragma once
#include "Schema.h"

namespace db {

// Code words of tire descriptions.
namespace tirecode {
inline const QString table = QStringLiteral("TireCode");
inline const QString Code = QStringLiteral("Code");
inline const QString Desc = QStringLiteral("Desc");
} // namespace tirecode

Table tireCodeTable();

} // namespace db
