#pragma once
#include "Schema.h"

namespace db {

// Make codes of the Kelda reference data; nothing in the suite reads it.
namespace makecodes {
inline const QString table = QStringLiteral("make_codes");
inline const QString Make_code = QStringLiteral("Make_code");
inline const QString Make_name = QStringLiteral("Make_name");
} // namespace makecodes

Table makeCodesTable();

} // namespace db
