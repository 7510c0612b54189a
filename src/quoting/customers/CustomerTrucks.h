#pragma once
#include "db/RecordSet.h"

namespace db {
class DbError;
}

// The customer's truck list and the truck save as every window that shows or writes trucks
// does them, with the boxes the clerk sees.
namespace CustomerTrucks {

// The trucks of the customer in Xwdeclr::AccountNumber; nothing without an account. Database
// failures are thrown.
db::RecordSet fetch();
// As fetch; a database failure is shown in the list's box and gives nothing.
db::RecordSet list();
// The box a customer's list shows a database failure in.
void showListError(const db::DbError& e);

// Writes the truck under the row version read with it; when it was changed or deleted meanwhile
// the clerk is told and the result is false. Database failures are thrown.
bool save(db::RecordSet& truck);
// As save; a database failure is shown with its number and text and gives false.
bool saveShowingError(db::RecordSet& truck);

// The dealer's default hours of the three PM services (BasicPMTime, PlusPMTime, CompPMTime), which
// a truck's budget starts from; no row when the dealer has none. Database failures are thrown.
db::RecordSet dealerPMTimes();

} // namespace CustomerTrucks
