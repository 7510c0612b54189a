// A maker's kit priced and handed to a job window.
#include "XwSupprt.h"

#include "PartHandOff.h"
#include "Xwdeclr.h"
#include "db/PriceOEMTable.h"
#include "db/Sql.h"
#include "platform/MessageBoxes.h"
#include "platform/Rounding.h"

namespace XwSupprt {

bool AddKitToJobList(const QString& kitPartNumber, const QString& kitDescription, const QString& sourceWord)
{
    const PartHandOff::Outcome outcome = AddKitToJobList(kitPartNumber, kitDescription, PartHandOff::target(sourceWord));
    if (outcome == PartHandOff::Outcome::Full)
        platform::msgBox(QStringLiteral("Can not add additional parts to this proposal"), platform::Buttons::Ok,
                         platform::Icon::Information);
    return outcome == PartHandOff::Outcome::Added;
}

PartHandOff::Outcome AddKitToJobList(const QString& kitPartNumber, const QString& kitDescription, const PartHandOff::Target& target)
{
    // Nothing is priced for a window that has closed since the kit lookup was opened for it.
    if (target.registration != 0 && !PartHandOff::receiver(target))
        return PartHandOff::Outcome::WindowGone;
    namespace p = db::priceoem;
    static const QString maker = QStringLiteral("TVN");
    const QSqlDatabase conn = db::programConnection();
    const db::RecordSet rs =
        db::select(conn, db::sqlText(conn, "SELECT {Price} FROM {PriceOEM} WHERE {Mfr} = ? AND {PartNo} = ?"),
                   {maker, kitPartNumber});
    double price = 0;
    if (rs.isEmpty()) {
        platform::msgBox(QStringLiteral("Unable to locate kit price, use Corvix catalog or contact Torvan Company."));
    } else {
        const double list = Xwdeclr::ParseAmount(rs.text(p::Price));
        // Cut, not rounded: a kit is never priced a cent above its list price times the factors.
        price = platform::cutTo(list * Xwdeclr::MarkUpFactor * Xwdeclr::PriceFactor, 2);
    }
    Xwdeclr::PickedPart = {maker, kitPartNumber, kitDescription, 1, price};
    return PartHandOff::handOver(target);
}

} // namespace XwSupprt
