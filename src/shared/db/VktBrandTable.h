#pragma once
#include "Schema.h"

namespace db {

// Kit brands; both columns arrive scrambled and are stored as they come.
namespace vktbrand {
inline const QString table = QStringLiteral("vktbrand");
inline const QString Code = QStringLiteral("Code");
inline const QString Brand_Name = QStringLiteral("Brand Name");
} // namespace vktbrand

Table vktBrandTable();

} // namespace db
