#pragma once
#include "DataConnection.h"
#include "db/RecordSet.h"

#include <QSqlDatabase>

// Reads trucks into record sets cut off from the connection. A fetch that finds nothing returns
// an empty record set; database failures are thrown as db::DbError.
class clsTruckFetcher : private customers::DataAccess
{
public:
    // What GetById compares the key with; every other kind compares the truck id.
    enum Kind : qint16 {
        ByTruckId = 0,
        ByCustNo = 1,
        ByPMType = 2,
        BySerialNumber = 4,
        ByWO = 5,
    };

    using DataAccess::DataAccess;

    db::RecordSet GetEmpty() const;
    // The trucks whose column of the kind equals the key, in the order they were added. A truck
    // id that is not a whole number finds nothing.
    db::RecordSet GetById(const QVariant& key, qint16 kind) const;
    // Every truck by serial number for the empty text; otherwise those whose serial number
    // contains the text, wildcard characters included as typed.
    db::RecordSet GetList(const QString& pattern = QString()) const;
};
