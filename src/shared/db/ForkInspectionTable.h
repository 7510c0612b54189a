#pragma once
#include "Schema.h"

namespace db {

// One fork inspection per truck, found by the truck's serial number. The conversion writes the
// columns by name; the surrogate key at the end is only there so that a row can be updated alone.
namespace forkinspection {
inline const QString table = QStringLiteral("ForkInspection");
inline const QString CustNo = QStringLiteral("CustNo");
inline const QString UnitNo = QStringLiteral("UnitNo");
inline const QString Brand = QStringLiteral("Brand");
inline const QString Model = QStringLiteral("Model");
inline const QString SerialNumber = QStringLiteral("SerialNumber");
inline const QString Capacity = QStringLiteral("Capacity");
inline const QString ForkSize = QStringLiteral("ForkSize");
inline const QString MountType = QStringLiteral("MountType");
inline const QString BladeTaper = QStringLiteral("BladeTaper");
inline const QString AngleRight = QStringLiteral("AngleRight");
inline const QString AngleLeft = QStringLiteral("AngleLeft");
inline const QString CrackRight = QStringLiteral("CrackRight");
inline const QString CrackLeft = QStringLiteral("CrackLeft");
inline const QString ShankRight = QStringLiteral("ShankRight");
inline const QString ShankLeft = QStringLiteral("ShankLeft");
inline const QString TipRight = QStringLiteral("TipRight");
inline const QString TipLeft = QStringLiteral("TipLeft");
inline const QString LockRight = QStringLiteral("LockRight");
inline const QString LockLeft = QStringLiteral("LockLeft");
inline const QString OriginalRight = QStringLiteral("OriginalRight");
inline const QString OriginalLeft = QStringLiteral("OriginalLeft");
inline const QString MeasuredRight = QStringLiteral("MeasuredRight");
inline const QString MeasuredLeft = QStringLiteral("MeasuredLeft");
inline const QString ForkInspectionID = QStringLiteral("ForkInspectionID");
} // namespace forkinspection

Table forkInspectionTable();

} // namespace db
