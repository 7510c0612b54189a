/*
 * Fetches and saves trucks through the truck fetcher and modifier on the program's connection, and
 * reads the dealer's default PM hours.
 */
#include "CustomerTrucks.h"
#include "Xwdeclr.h"
#include "clsTruckFetcher.h"
#include "clsTruckModifier.h"

#include "db/DbError.h"
#include "db/Sql.h"

namespace CustomerTrucks {

db::RecordSet fetch(const QString& accountNo)
{
    // An empty account returns an empty record set without any query.
    if (accountNo.isEmpty())
        return {};
    return clsTruckFetcher(Xwdeclr::DbConnection()).GetById(accountNo, clsTruckFetcher::ByCustNo);
}

db::RecordSet fetch()
{
    // Reads the global account number at call time, so it must be set before this is called.
    return fetch(Xwdeclr::AccountNumber);
}

forms::DbErrorBox listErrorBox()
{
    return {forms::DbErrorForm::ErrorNumberDescription, "Error - frm_Truck - GetCustomersfpcbo"};
}

bool save(db::RecordSet& truck)
{
    return clsTruckModifier(Xwdeclr::DbConnection()).Save(truck);
}

forms::DbErrorBox saveErrorBox()
{
    return {forms::DbErrorForm::ErrorNumberDescription};
}

db::RecordSet dealerPMTimes()
{
    const QSqlDatabase conn = Xwdeclr::DbConnection();
    return db::select(conn, db::sqlText(conn, "SELECT {BasicPMTime}, {PlusPMTime}, {CompPMTime} FROM {DLRDATA}"));
}

} // namespace CustomerTrucks
