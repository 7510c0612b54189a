#pragma once
#include "Schema.h"

namespace db {

// The dealer's own PM parts and fluids with his price. The key is the table's own: the
// conversion writes the four columns by name.
namespace dealerpmparts {
inline const QString table = QStringLiteral("DealerPMParts");
inline const QString DealerPMPartID = QStringLiteral("DealerPMPartID");
inline const QString MFR = QStringLiteral("MFR");
inline const QString PartNo = QStringLiteral("PartNo");
inline const QString Descrip = QStringLiteral("Descrip");
inline const QString Price = QStringLiteral("Price");
} // namespace dealerpmparts

Table dealerPMPartsTable();

} // namespace db
