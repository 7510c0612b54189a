/*
 * Reads and writes fork inspection rows, found by a truck's serial number or by a customer
 * account. save looks up the lowest ForkInspectionID for the serial, then either inserts a new row
 * or updates that one row.
 */
#include "ForkInspectionStore.h"

#include "db/ForkInspectionTable.h"
#include "db/Sql.h"

namespace ForkInspectionStore {

db::RecordSet forTruck(const QSqlDatabase& conn, const QString& serial)
{
    return db::select(conn, db::sqlText(conn, "SELECT * FROM {ForkInspection} WHERE {SerialNumber} = ? ORDER BY {ForkInspectionID}"),
                      {serial});
}

void save(const QSqlDatabase& conn, const QString& serial, const QStringList& columns, QVariantList values)
{
    // The lowest ID comes first, so when a serial has several rows only the first is updated. A
    // null key means the serial has no row yet.
    const QVariant key = db::scalar(
        conn, db::sqlText(conn, "SELECT {ForkInspectionID} FROM {ForkInspection} WHERE {SerialNumber} = ? ORDER BY {ForkInspectionID}"),
        {serial});
    if (key.isNull()) {
        db::insertRows(conn, db::forkinspection::table, columns, {values});
        return;
    }
    QStringList sets;
    for (const QString& c : columns)
        sets << "{" + c + "} = ?";
    // The key is appended after the column values to fill the WHERE placeholder that follows the
    // SET list. Columns and values must pair one to one.
    values << key;
    db::exec(conn, db::sqlText(conn, "UPDATE {ForkInspection} SET " + sets.join(", ") + " WHERE {ForkInspectionID} = ?"), values);
}

db::RecordSet forCustomer(const QSqlDatabase& conn, const QString& account)
{
    return db::select(conn, db::sqlText(conn, "SELECT * FROM {ForkInspection} WHERE {CustNo} = ? ORDER BY {ForkInspectionID}"),
                      {account});
}

void remove(const QSqlDatabase& conn, const QVariant& model, const QVariant& serial)
{
    db::exec(conn, db::sqlText(conn, "DELETE FROM {ForkInspection} WHERE {Model} = ? AND {SerialNumber} = ?"), {model, serial});
}

} // namespace ForkInspectionStore
