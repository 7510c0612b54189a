#pragma once
#include "Schema.h"

namespace db {

// Tires: DN is the dealer net price, CL the list price.
namespace tiredata {
inline const QString table = QStringLiteral("TireData");
inline const QString Type = QStringLiteral("Type");
inline const QString Size = QStringLiteral("Size");
inline const QString Rim_Ply = QStringLiteral("Rim/Ply");
inline const QString PN = QStringLiteral("PN");
inline const QString Desc = QStringLiteral("Desc");
inline const QString DN = QStringLiteral("DN");
inline const QString CL = QStringLiteral("CL");
} // namespace tiredata

Table tireDataTable();

} // namespace db
