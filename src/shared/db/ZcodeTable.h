#pragma once
#include "Schema.h"

namespace db {

// PM series codes per maker code and model.
namespace zcode {
inline const QString table = QStringLiteral("ZCODE");
inline const QString OEM = QStringLiteral("OEM");
inline const QString ModelDesignation = QStringLiteral("ModelDesignation");
inline const QString PMcode = QStringLiteral("PMcode");
} // namespace zcode

Table zcodeTable();

} // namespace db
