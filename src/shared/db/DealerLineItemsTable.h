#pragma once
#include "Schema.h"

namespace db {

// The dealer's own price list of parts and fluids. Windows find an item by Mfr and PartNum; the
// key names one row for the editor's versioned writes.
namespace dealerlineitems {
inline const QString table = QStringLiteral("DealerLineItems");
inline const QString Mfr = QStringLiteral("Mfr");
inline const QString PartNum = QStringLiteral("PartNum");
inline const QString Descrip = QStringLiteral("Descrip");
inline const QString Price = QStringLiteral("Price");
inline const QString DealerLineItemID = QStringLiteral("DealerLineItemID");
} // namespace dealerlineitems

Table dealerLineItemsTable();

} // namespace db
