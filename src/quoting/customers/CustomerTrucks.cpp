#include "CustomerTrucks.h"
#include "Xwdeclr.h"
#include "clsTruckFetcher.h"
#include "clsTruckModifier.h"

#include "db/DbError.h"
#include "platform/MessageBoxes.h"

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
    platform::msgBox(QStringLiteral("Error %1  %2").arg(e.number()).arg(e.description()), platform::Buttons::Ok,
                     platform::Icon::None, "Error - frm_Truck - GetCustomersfpcbo");
}

bool save(db::RecordSet& truck)
{
    if (clsTruckModifier(Xwdeclr::DbConnection()).Save(truck))
        return true;
    platform::msgBox("The record may have been changed or deleted by another user.", platform::Buttons::Ok,
                     platform::Icon::Exclamation, "Save Failed");
    return false;
}

bool saveShowingError(db::RecordSet& truck)
{
    try {
        return save(truck);
    } catch (const db::DbError& e) {
        platform::msgBox(QStringLiteral("Error %1  %2").arg(e.number()).arg(e.description()));
        return false;
    }
}

} // namespace CustomerTrucks
