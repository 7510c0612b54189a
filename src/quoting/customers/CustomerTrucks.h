#pragma once
#include "db/RecordSet.h"
#include "forms/DbErrorBox.h"

// The customer's truck list and the truck save as every window that shows or writes trucks
// does them. They show nothing: the window shows a failure, in the boxes named here.
namespace CustomerTrucks {

// The trucks of that customer; nothing without an account. Database failures are thrown.
db::RecordSet fetch(const QString& accountNo);
// The trucks of the customer in Xwdeclr::AccountNumber.
db::RecordSet fetch();
// The box a customer's list shows a database failure in.
forms::DbErrorBox listErrorBox();

// Writes the truck under the row version read with it; false when it was changed or deleted
// meanwhile, and nothing was written. Database failures are thrown.
bool save(db::RecordSet& truck);
// The box a failed truck save shows: its number and text.
forms::DbErrorBox saveErrorBox();

// The dealer's default hours of the three PM services (BasicPMTime, PlusPMTime, CompPMTime), which
// a truck's budget starts from; no row when the dealer has none. Database failures are thrown.
db::RecordSet dealerPMTimes();

} // namespace CustomerTrucks
