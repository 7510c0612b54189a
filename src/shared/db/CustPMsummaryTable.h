/*
 * Names the CustPMsummary table and each of its columns as string constants, so the schema builder
 * and the queries spell them alike. The per-level names follow one pattern: the level letter,
 * "job", then the measure. The builder relies on that pattern to derive them.
 */
#pragma once
#include "Schema.h"

namespace db {

// One row per truck of a saved budget: its service counts, hours and costs per level (B Basic,
// C Basic+, D Comprehensive) and its labour rate.
namespace custpmsummary {
inline const QString table = QStringLiteral("CustPMsummary");
inline const QString QuoteNo = QStringLiteral("QuoteNo");
inline const QString CustID = QStringLiteral("CustID");
inline const QString TruckID = QStringLiteral("TruckID");
inline const QString TruckBrand = QStringLiteral("TruckBrand");
inline const QString TruckModel = QStringLiteral("TruckModel");
inline const QString TruckSN = QStringLiteral("TruckSN");
inline const QString RepID = QStringLiteral("RepID");
inline const QString CreationTime = QStringLiteral("CreationTime");
// custPMsummaryTable() makes the four Bjob column names from the first four letters of this
// constant alone. Renaming one of the other Bjob constants by itself leaves it out of step with
// the built table.
inline const QString BjobPartsCost = QStringLiteral("BjobPartsCost");
inline const QString BjobFluidsCost = QStringLiteral("BjobFluidsCost");
inline const QString BjobLaborTime = QStringLiteral("BjobLaborTime");
inline const QString BjobQty = QStringLiteral("BjobQty");
inline const QString CjobPartsCost = QStringLiteral("CjobPartsCost");
inline const QString CjobFluidsCost = QStringLiteral("CjobFluidsCost");
inline const QString CjobLaborTime = QStringLiteral("CjobLaborTime");
inline const QString CjobQty = QStringLiteral("CjobQty");
inline const QString DjobPartsCost = QStringLiteral("DjobPartsCost");
inline const QString DjobFluidsCost = QStringLiteral("DjobFluidsCost");
inline const QString DjobLaborTime = QStringLiteral("DjobLaborTime");
inline const QString DjobQty = QStringLiteral("DjobQty");
inline const QString PMLaborRate = QStringLiteral("PMLaborRate");
} // namespace custpmsummary

// Builds the description with its columns in the order they are listed or pushed there.
Table custPMsummaryTable();

} // namespace db
