#pragma once
#include "Schema.h"

namespace db {

// The maker's planned-maintenance kits per PM series code: three service kits and, per level B, C
// and D, a part number and a quantity for each fluid.
namespace pmkits {
inline const QString table = QStringLiteral("PMKits");
inline const QString Series = QStringLiteral("Series");
inline const QString Fuel_Type = QStringLiteral("Fuel_Type");
inline const QString Ignition = QStringLiteral("Ignition");
inline const QString Other = QStringLiteral("Other");
inline const QString S_N_break = QStringLiteral("S/N_break");
inline const QString Trans_code = QStringLiteral("Trans_code");
inline const QString Engine = QStringLiteral("Engine");
inline const QString B_Service = QStringLiteral("B_Service");
inline const QString C_Service = QStringLiteral("C_Service");
inline const QString D_Service = QStringLiteral("D_Service");
// The fluids in column order: "Eng Oil", "Chain Lubricant", "Hyd/Xmsn Oil", "Antifreeze",
// "Gear Lube", "Mast Grease", "Whl Brg Grease".
const QStringList& fluidNames();
// "B_Eng Oil Part No" and "B_Eng Oil Qty": the level letter, "_", the fluid and the suffix.
QString fluidPartNo(const QString& level, const QString& fluid);
QString fluidQty(const QString& level, const QString& fluid);
} // namespace pmkits

Table pmKitsTable();

} // namespace db
