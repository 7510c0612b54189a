#pragma once
#include "Schema.h"

namespace db {

// Truck models. The truck window lists the first column, so MODEL stays first.
namespace torvanmodels {
inline const QString table = QStringLiteral("TorvanModels");
inline const QString MODEL = QStringLiteral("MODEL");
inline const QString BRAND = QStringLiteral("BRAND");
inline const QString CODE = QStringLiteral("CODE");
} // namespace torvanmodels

Table torvanModelsTable();

} // namespace db
