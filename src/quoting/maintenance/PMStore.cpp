#include "PMStore.h"

#include "db/CustPMdataTable.h"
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
    db::Transaction tx(conn);
    db::exec(conn, db::sqlText(conn, "DELETE FROM {CustPMsummary} WHERE {CustID} = ? AND {TruckSN} = ?"),
             {budgetKey, serial});
    // The truck's job, found as the budget window finds it: by the serial alone.
    QVariantList params;
    const QString test = db::keyEquals(conn, db::custpmdata::TruckSN, serial, params);
    db::exec(conn, db::sqlText(conn, "DELETE FROM {CustPMdata} WHERE " + test), params);
    tx.commit();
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
