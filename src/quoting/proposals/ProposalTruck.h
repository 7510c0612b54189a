#pragma once
#include "db/RecordSet.h"

#include <QString>

// The truck a proposal is for, found by its serial number.
namespace XwSupprt {

// The trucks whose serial number equals the proposal's; only when there is none, those whose
// serial number contains it (a proposal of an older program may hold a shortened serial). An
// empty record set when neither finds one. Throws db::DbError.
db::RecordSet FindProposalTruck(const QString& serial);

// The customer's own number (CustomerSerialNo) of the first truck whose serial number equals
// serial; empty when there is none. Throws db::DbError.
QString GetCustomerSerialNo(const QString& serial);

} // namespace XwSupprt
