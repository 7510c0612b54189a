#pragma once
#include "Schema.h"

namespace db {

// The one row with the version and date of the maker's price data; the periodic updates replace it.
namespace tempdata {
inline const QString table = QStringLiteral("TempData");
inline const QString Version = QStringLiteral("Version");
inline const QString Date = QStringLiteral("Date");
} // namespace tempdata

Table tempDataTable();

} // namespace db
