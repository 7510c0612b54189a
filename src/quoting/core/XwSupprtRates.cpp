// The dealer's rates of the proposal's rate zone, for the windows that price in it.
#include "XwSupprt.h"

#include "Xwdeclr.h"
#include "db/DbError.h"
#include "forms/DbErrorBox.h"
#include "db/DlrDataTable.h"
#include "db/Sql.h"
#include "platform/MessageBoxes.h"

namespace XwSupprt {

// Reads every dealer-data row ordered by ID and works from the record set's current row. It copies
// that zone's labor, travel, transport and PM rates and the markup factor into the shared Xwdeclr
// values. It returns false when the read yields nothing or the table has no rows.
bool LoadZoneRates()
{
    namespace d = db::dlrdata;
    const auto read = forms::readOrShowDbError(
        [] {
            const QSqlDatabase conn = Xwdeclr::DbConnection();
            return db::select(conn, db::sqlText(conn, "SELECT * FROM {DLRDATA} ORDER BY {ID}"));
        },
        {forms::DbErrorForm::NumberDashDescription, {}, platform::Icon::Exclamation});
    if (!read)
        return false;
    const db::RecordSet& rs = *read;
    // With no dealer row, the markup factor becomes 1 and the labor, travel and transport rates
    // become 0, while ZonePMRate keeps whatever it held before.
    if (rs.isEmpty()) {
        platform::msgBox(QStringLiteral("Couldn't find Dealer Record"));
        Xwdeclr::MarkUpFactor = 1;
        Xwdeclr::ZoneLaborRate = 0;
        Xwdeclr::ZoneTravelRate = 0;
        Xwdeclr::ZoneTransportRate = 0;
        return false;
    }
    // No zone chosen yet (0) prices as zone 1, as quick proposals do.
    const int zone = Xwdeclr::ServiceZone >= 2 && Xwdeclr::ServiceZone <= 4 ? Xwdeclr::ServiceZone : 1;
    // Each column is read as text and parsed with ParseAmount, so a stored "$1,250.00" gives 1250
    // and a missing or non-numeric value gives 0.
    auto amount = [&rs](const QString& column) { return Xwdeclr::ParseAmount(rs.value(column).toString()); };
    // With ServiceZone 3 this reads the column d::ServRate(3); ServiceZone 7 falls back to
    // d::ServRate(1).
    Xwdeclr::ZoneLaborRate = amount(d::ServRate(zone));
    Xwdeclr::ZoneTravelRate = amount(d::TrvlRate(zone));
    Xwdeclr::ZoneTransportRate = amount(d::TransRate(zone));
    Xwdeclr::ZonePMRate = amount(d::PMRate(zone));
    Xwdeclr::MarkUpFactor = amount(d::MARK_UP_FACTOR);
    return true;
}

} // namespace XwSupprt
