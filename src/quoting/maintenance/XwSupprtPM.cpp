/*
 * Keeps Xwdeclr::PMTrucks as a shared list of truck records whose last entry serves as a spare.
 * LoadTruckPM picks the entry for the current truck serial, writes the proposal's identity into it
 * and rebuilds its parts lines from the CustPMdata rows.
 */
#include "XwSupprtPM.h"
#include "TruckPM.h"

#include "Xwdeclr.h"
#include "db/CustPMdataTable.h"

#include <memory>

namespace XwSupprt {

void ResetPMTrucks()
{
    // Entry 0 and the spare start as new, empty records.
    Xwdeclr::PMTrucks = {std::make_shared<TruckPM>(), std::make_shared<TruckPM>()};
}

qint16 LoadTruckPM(const db::RecordSet& rows, const QString& pmCode)
{
    namespace c = db::custpmdata;
    auto& trucks = Xwdeclr::PMTrucks;
    // An empty list is reset first, so trucks[0] exists.
    if (trucks.empty())
        ResetPMTrucks();
    // Entry 0 is free while no serial is in it: a first truck without a brand code still holds it.
    std::size_t index = 0;
    if (!trucks[0]->TruckSN.isEmpty()) {
        // The search leaves out the spare. With [A, spare] and serial B, index 1 is used and a new
        // spare is appended, giving [A, B, spare].
        index = trucks.size() - 1;
        for (std::size_t i = 0; i + 1 < trucks.size(); ++i)
            if (trucks[i]->TruckSN == Xwdeclr::TruckSerial) {
                index = i;
                break;
            }
        if (index == trucks.size() - 1)
            trucks.push_back(std::make_shared<TruckPM>());
    }
    TruckPM& truck = *trucks[index];
    truck.TruckBrand = Xwdeclr::ProposalBrand;
    truck.TruckModel = Xwdeclr::TruckModelNo;
    truck.TruckSN = Xwdeclr::TruckSerial;
    truck.PMcode = pmCode;
    // The rep and creation time are taken from the first row only.
    if (!rows.isEmpty()) {
        truck.RepID = qint16(rows.value(0, c::RepID).toInt());
        truck.CreationTime = rows.value(0, c::CreationTime).toDateTime();
    }
    truck.ResetPartsList();
    for (int r = 0; r < rows.rowCount(); ++r) {
        QStringList fields;
        // Each line is these seven fields, in this order, joined by tabs.
        for (const QString& f : {c::PMtype, c::Mfr, c::PartNo, c::Description, c::PartType, c::Qty, c::Price})
            fields << rows.value(r, f).toString();
        truck.Additem(fields.join('\t'));
    }
    return qint16(index);
}

} // namespace XwSupprt
