#pragma once
#include "Schema.h"

namespace db {

// Attachments of the ZARN reference data; nothing in the suite reads it.
namespace zarnattach {
inline const QString table = QStringLiteral("ATTACH");
inline const QString ATTACH_CODE = QStringLiteral("ATTACH CODE");
inline const QString DESCRIPTION = QStringLiteral("DESCRIPTION");
inline const QString PRICE = QStringLiteral("PRICE");
} // namespace zarnattach

Table zarnAttachTable();

} // namespace db
