#pragma once
#include "Schema.h"

namespace db {

// Model ranges of a brand: CODE is the two-character model code.
namespace model {
inline const QString table = QStringLiteral("MODEL");
inline const QString BRAND = QStringLiteral("BRAND");
inline const QString CODE = QStringLiteral("CODE");
inline const QString MODEL = QStringLiteral("MODEL");
} // namespace model

Table modelTable();

} // namespace db
