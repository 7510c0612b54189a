#include "CustomerTrucks.h"
#include "Xwdeclr.h"
#include "clsTruckFetcher.h"
#include "clsTruckModifier.h"

#include "db/DbError.h"
#include "db/Sql.h"
#include "forms/DbErrorBox.h"

namespace CustomerTrucks {

db::RecordSet fetch()
{
    if (Xwdeclr::AccountNumber.isEmpty())
        return {};
    return clsTruckFetcher(Xwdeclr::DbConnection()).GetById(Xwdeclr::AccountNumber, clsTruckFetcher::ByCustNo);
}

db::RecordSet list()
{
    try {
        return fetch();
    } catch (const db::DbError& e) {
        showListError(e);
        return {};
    }
}

void showListError(const db::DbError& e)
{
    forms::showDbError(e, {forms::DbErrorForm::ErrorNumberDescription, "Error - frm_Truck - GetCustomersfpcbo", platform::Icon::None, {}});
}

bool save(db::RecordSet& truck)
{
    if (clsTruckModifier(Xwdeclr::DbConnection()).Save(truck))
        return true;
    forms::showConflict(forms::Guarded::Truck);
    return false;
}

bool saveShowingError(db::RecordSet& truck)
{
    try {
        return save(truck);
    } catch (const db::DbError& e) {
        forms::showDbError(e, {forms::DbErrorForm::ErrorNumberDescription, {}, platform::Icon::None, {}});
        return false;
    }
}

db::RecordSet dealerPMTimes()
{
    const QSqlDatabase conn = Xwdeclr::DbConnection();
    return db::select(conn, db::sqlText(conn, "SELECT {BasicPMTime}, {PlusPMTime}, {CompPMTime} FROM {DLRDATA}"));
}

} // namespace CustomerTrucks
