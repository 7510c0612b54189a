/*
 * Names XwTWO and its seven columns; xwThrTable() reuses the same columns for XwTHR.
 */
#pragma once
#include "Schema.h"

namespace db {

// Recommended parts of a catalogue job.
namespace xwtwo {
inline const QString table = QStringLiteral("XwTWO");
inline const QString Job_Code = QStringLiteral("Job Code");
// Contains a space and '#', so SQL must quote it, as quoteName does in VersionedWrite.cpp.
inline const QString PART_Num = QStringLiteral("PART #");
inline const QString PART_DESCRIPTION = QStringLiteral("PART DESCRIPTION");
inline const QString Comments = QStringLiteral("Comments");
inline const QString xw_qty = QStringLiteral("xw qty");
inline const QString Dealer_Qty = QStringLiteral("Dealer Qty");
inline const QString Consumer_List = QStringLiteral("Consumer List");
} // namespace xwtwo

Table xwTwoTable();

} // namespace db
