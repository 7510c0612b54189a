/*
 * Reads a truck's planned-maintenance data for the budget window: its saved lines and service
 * counts, both found by serial, and the series templates that match a set of options. Each
 * function builds one parameterized statement through db::sqlText and hands it to db::select. None
 * of them keeps state, so they can be called in any order.
 */
#include "BudgetStore.h"

#include "db/Sql.h"

namespace BudgetStore {

db::RecordSet TruckJobLines(const QSqlDatabase& conn, const QString& serial)
{
    return db::select(conn, db::sqlText(conn, "SELECT * FROM {CustPMdata} WHERE {TruckSN} = ?"), {serial});
}

db::RecordSet TruckJobCounts(const QSqlDatabase& conn, const QString& serial)
{
    return db::select(conn,
                      db::sqlText(conn, "SELECT {BjobQty}, {CjobQty}, {DjobQty}, {BjobLaborTime}, {CjobLaborTime}, "
                                        "{DjobLaborTime}, {PMLaborRate} FROM {CustPMsummary} WHERE {TruckSN} = ?"),
                      {serial});
}

db::RecordSet Templates(const QSqlDatabase& conn, const QString& pmCode, const QString& engine, qint16 fuel,
                        qint16 ignition, qint16 transmission)
{
    // Sorting by RepID and then CreationTime keeps each representative's templates together,
    // oldest first, so the first row is the lowest RepID's oldest template.
    return db::select(conn,
                      db::sqlText(conn, "SELECT * FROM {PMJobIndex} WHERE {PMcode} = ? AND {Engine} = ? AND {FuelType} = ? "
                                        "AND {IgnitionType} = ? AND {TransType} = ? ORDER BY {RepID}, {CreationTime}"),
                      {pmCode, engine, fuel, ignition, transmission});
}

} // namespace BudgetStore
