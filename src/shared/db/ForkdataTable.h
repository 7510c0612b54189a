/*
 * Names the Forkdata table and its columns. Several names hold a space or a slash, such as "Size
 * Inches" and "Con/List", so any SQL that uses them must quote the identifier.
 */
#pragma once
#include "Schema.h"

namespace db {

// Forks; the lookup spells the table ForkData.
namespace forkdata {
// Stored as "Forkdata"; a query that spells it "ForkData" finds it only where the database ignores
// case in table names.
inline const QString table = QStringLiteral("Forkdata");
inline const QString Size_Inches = QStringLiteral("Size Inches");
inline const QString Size_Metric = QStringLiteral("Size Metric");
inline const QString Length = QStringLiteral("Length");
inline const QString Part_No = QStringLiteral("Part No");
inline const QString Cat = QStringLiteral("Cat");
inline const QString Taper = QStringLiteral("Taper");
inline const QString Type = QStringLiteral("Type");
inline const QString Class = QStringLiteral("Class");
inline const QString Capacity = QStringLiteral("Capacity");
inline const QString Tip_No = QStringLiteral("Tip No");
inline const QString OD = QStringLiteral("OD");
inline const QString ID = QStringLiteral("ID");
inline const QString Inset_Offset = QStringLiteral("Inset/Offset");
inline const QString Shaft_Ht = QStringLiteral("Shaft Ht");
inline const QString DlrNet = QStringLiteral("DlrNet");
inline const QString Con_List = QStringLiteral("Con/List");
} // namespace forkdata

Table forkdataTable();

} // namespace db
