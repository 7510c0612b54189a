#include "PMStore.h"

#include "db/Sql.h"

namespace PMStore {

namespace {

// Runs the statements, each with the same key, in one transaction.
void deleteTogether(const QSqlDatabase& conn, std::initializer_list<const char*> statements, const QVariantList& key)
{
    db::Transaction tx(conn);
    for (const char* statement : statements)
        db::exec(conn, db::sqlText(conn, statement), key);
    tx.commit();
}

} // namespace

void DeleteTruckBudget(const QSqlDatabase& conn, qint32 budgetKey, const QString& serial)
{
    deleteTogether(conn,
                   {"DELETE FROM {CustPMsummary} WHERE {CustID} = ? AND {TruckSN} = ?",
                    "DELETE FROM {CustPMdata} WHERE {XwCustID} = ? AND {TruckSN} = ?"},
                   {budgetKey, serial});
}

void DeletePMJob(const QSqlDatabase& conn, qint16 repId, const QDateTime& creationTime)
{
    deleteTogether(conn,
                   {"DELETE FROM {PMJobIndex} WHERE {RepID} = ? AND {CreationTime} = ?",
                    "DELETE FROM {PMJobDefinition} WHERE {RepID} = ? AND {CreationTime} = ?"},
                   {repId, creationTime});
}

db::RecordSet TruckCountsAndTimes(const QSqlDatabase& conn, const QString& serial)
{
    return db::select(conn,
                      db::sqlText(conn, "SELECT {BjobQty}, {CjobQty}, {DjobQty}, {BjobLaborTime}, {CjobLaborTime}, "
                                        "{DjobLaborTime}, {PMLaborRate} FROM {CustPMsummary} WHERE {TruckSN} = ?"),
                      {serial});
}

} // namespace PMStore
