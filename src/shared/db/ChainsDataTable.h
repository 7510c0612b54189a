#pragma once
#include "Schema.h"

namespace db {

// Lift chains. The lookup reads the fourth to sixth and the eighth column by position.
namespace chainsdata {
inline const QString table = QStringLiteral("ChainsData");
inline const QString OEM = QStringLiteral("OEM");
inline const QString Lift_chain_P_N = QStringLiteral("Lift chain P/N");
inline const QString Bulk_chain_P_N = QStringLiteral("Bulk chain P/N");
inline const QString Cut_Length_Ft = QStringLiteral("Cut Length Ft");
inline const QString Applied_Length_In = QStringLiteral("Applied Length In");
inline const QString Applied_Length_Links = QStringLiteral("Applied Length Links");
inline const QString ANSI_standard = QStringLiteral("ANSI standard");
inline const QString Price_Per_Foot = QStringLiteral("Price Per Foot");
} // namespace chainsdata

Table chainsDataTable();

} // namespace db
