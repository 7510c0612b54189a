#pragma once
#include "Schema.h"

namespace db {

// Planned-maintenance kits of the sibling program Kelda, loaded by the periodic updates and by the
// conversion; PM_Key is supplied by the writer.
namespace pm_kits {
inline const QString table = QStringLiteral("PM_Kits");
inline const QString PM_Key = QStringLiteral("PM_Key");
inline const QString Make_code = QStringLiteral("Make_code");
inline const QString Model = QStringLiteral("Model");
inline const QString Series = QStringLiteral("Series");
inline const QString Engine = QStringLiteral("Engine");
inline const QString Fuel_Type = QStringLiteral("Fuel_Type");
inline const QString Ignition = QStringLiteral("Ignition");
inline const QString Trans_Code = QStringLiteral("Trans_Code");
inline const QString S_N_Break = QStringLiteral("S/N_Break");
inline const QString Other = QStringLiteral("Other");
inline const QString B_Service = QStringLiteral("B_Service");
inline const QString C_Service = QStringLiteral("C_Service");
inline const QString D_Service = QStringLiteral("D_Service");
} // namespace pm_kits

Table pmKitsKeldaTable();

} // namespace db
