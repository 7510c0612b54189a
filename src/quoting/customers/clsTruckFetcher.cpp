/*
 * Reads trucks: an empty record through the stored-procedure helper, lookups that compare one of
 * five columns chosen by kind, and the serial-number list through listOrSearch.
 */
#include "clsTruckFetcher.h"
#include "DataConnection.h"

#include "db/Sql.h"
#include "db/StoredProcedures.h"
#include "db/TruckTable.h"

namespace t = db::tbltruck;

db::RecordSet clsTruckFetcher::GetEmpty() const
{
    return db::StoredProcedures::getEmpty(m_db, t::table);
}

db::RecordSet clsTruckFetcher::GetById(const QVariant& key, qint16 kind) const
{
    QString column;
    // Every kind but the truck id compares the key as text.
    QVariant value = key.toString();
    switch (kind) {
    case ByCustNo: column = t::CustNo; break;
    case ByPMType: column = t::PMType; break;
    case BySerialNumber: column = t::SerialNumber; break;
    case ByWO: column = t::WO; break;
    default: {
        column = t::TruckID;
        bool ok = false;
        // Example: the key " 42 " trims to 42 and finds TruckID 42, while "4A" fails the
        // conversion and takes the empty read below.
        const qint32 id = key.toString().trimmed().toInt(&ok);
        if (!ok) // no truck has that id; the record set still has the table's columns
            return db::select(m_db, db::sqlText(m_db, "SELECT * FROM {tblTruck} WHERE 1 = 0"));
        value = id;
    }
    }
    // The column name comes only from the switch above and is quoted for the backend; the key goes
    // as a bound parameter.
    const db::Backend b = db::backendOf(m_db);
    return db::select(m_db, db::sqlText(m_db, "SELECT * FROM {tblTruck} WHERE ") + db::quoteName(b, column)
                                + db::sqlText(m_db, " = ? ORDER BY {TruckID}"),
                      {value});
}

db::RecordSet clsTruckFetcher::GetList(const QString& pattern) const
{
    return customers::listOrSearch(m_db, pattern, "SELECT * FROM {tblTruck} ORDER BY {SerialNumber}, {TruckID}",
                                   "qryPatternInTruck", "PartOfSerialNumber");
}
