#include "PMStore.h"

#include "db/CustPMdataTable.h"
#include "db/CustPMsummaryTable.h"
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

void DeleteTruckBudget(const QSqlDatabase& conn, const QString& serial)
{
    // The truck's summary and job, found as the budget window finds them: by the serial alone.
    db::Transaction tx(conn);
    for (const QString& table : {db::custpmsummary::table, db::custpmdata::table}) {
        QVariantList params;
        const QString test = db::keyEquals(conn, db::custpmdata::TruckSN, serial, params);
        db::exec(conn, db::sqlText(conn, "DELETE FROM {" + table + "} WHERE " + test), params);
    }
    tx.commit();
}

void DeletePMJob(const QSqlDatabase& conn, qint16 repId, const QDateTime& creationTime)
{
    deleteTogether(conn,
                   {"DELETE FROM {PMJobIndex} WHERE {RepID} = ? AND {CreationTime} = ?",
                    "DELETE FROM {PMJobDefinition} WHERE {RepID} = ? AND {CreationTime} = ?"},
                   {repId, creationTime});
}

db::RecordSet TruckCountsAndTimes(const QSqlDatabase& conn, qint32 budgetKey, const QString& serial)
{
    QVariantList params;
    const QString test = db::keyEquals(conn, db::custpmsummary::TruckSN, serial, params);
    params << budgetKey;
    // Rows left by older saves under other keys come after this budget's own.
    return db::select(conn,
                      db::sqlText(conn, "SELECT {BjobQty}, {CjobQty}, {DjobQty}, {BjobLaborTime}, {CjobLaborTime}, "
                                        "{DjobLaborTime}, {PMLaborRate} FROM {CustPMsummary} WHERE "
                                        + test + " ORDER BY CASE WHEN {CustID} = ? THEN 0 ELSE 1 END"),
                      params);
}

} // namespace PMStore
