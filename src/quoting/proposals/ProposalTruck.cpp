/*
 * Looks up a proposal's truck through clsTruckFetcher: first by exact serial number, and only when
 * that finds nothing, by the list search on the text. The customer's own number comes from the
 * exact match only.
 */
#include "ProposalTruck.h"

#include "clsTruckFetcher.h"
#include "db/TruckTable.h"

namespace XwSupprt {

db::RecordSet FindProposalTruck(const QString& serial)
{
    const clsTruckFetcher trucks;
    // An empty text would find every truck.
    if (serial.trimmed().isEmpty())
        return trucks.GetById(QString(), clsTruckFetcher::ByTruckId);
    db::RecordSet exact = trucks.GetById(serial, clsTruckFetcher::BySerialNumber);
    if (!exact.isEmpty())
        return exact;
    return trucks.GetList(serial);
}

QString GetCustomerSerialNo(const QString& serial)
{
    const db::RecordSet rs = clsTruckFetcher().GetById(serial, clsTruckFetcher::BySerialNumber);
    return rs.isEmpty() ? QString() : rs.text(db::tbltruck::CustomerSerialNo);
}

} // namespace XwSupprt
