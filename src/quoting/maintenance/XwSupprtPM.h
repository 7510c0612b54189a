#pragma once
#include "db/RecordSet.h"

#include <QString>

class TruckPM;

// The budget's shared routines of planned maintenance.
namespace XwSupprt {

// Sizes Xwdeclr::PMTrucks afresh: entry 0 and a spare, both new records.
void ResetPMTrucks();

// Fills the entry of the current truck (Xwdeclr::TruckSerial) from its CustPMdata rows (not
// empty) and returns its index: entry 0 while that has no serial, else the entry of the same
// serial, else the spare (and a new spare follows). Identity and lines are replaced; counts,
// hours, unit id and labour rate stay.
qint16 LoadTruckPM(const db::RecordSet& rows, const QString& pmCode);

} // namespace XwSupprt
