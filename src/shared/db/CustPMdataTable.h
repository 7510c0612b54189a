#pragma once
#include "Schema.h"

namespace db {

// The planned-maintenance part lines of each customer truck, filed under the budget key. The
// pricing reads a row by position, so the columns keep this order.
namespace custpmdata {
inline const QString table = QStringLiteral("CustPMdata");
inline const QString XwCustID = QStringLiteral("XwCustID");
inline const QString TruckSN = QStringLiteral("TruckSN");
inline const QString RepID = QStringLiteral("RepID");
inline const QString CreationTime = QStringLiteral("CreationTime");
inline const QString PMtype = QStringLiteral("PMtype");
inline const QString Mfr = QStringLiteral("Mfr");
inline const QString PartNo = QStringLiteral("PartNo");
inline const QString Description = QStringLiteral("Description");
inline const QString PartType = QStringLiteral("PartType");
inline const QString Qty = QStringLiteral("Qty");
inline const QString Price = QStringLiteral("Price");

inline constexpr int TruckSNSize = 18;
} // namespace custpmdata

Table custPMdataTable();

} // namespace db
