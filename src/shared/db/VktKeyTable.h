#pragma once
#include "Schema.h"

namespace db {

// One row: the scrambled check value the kit lookup finds its step from.
namespace vktkey {
inline const QString table = QStringLiteral("VKTkey");
inline const QString Key = QStringLiteral("Key");
} // namespace vktkey

Table vktKeyTable();

} // namespace db
