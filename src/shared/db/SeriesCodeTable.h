#pragma once
#include "Schema.h"

namespace db {

// The planned-maintenance series codes offered for a truck; read only.
namespace tblseriescode {
inline const QString table = QStringLiteral("tblSeriesCode");
inline const QString SeriesCode = QStringLiteral("SeriesCode");
} // namespace tblseriescode

Table seriesCodeTable();

} // namespace db
