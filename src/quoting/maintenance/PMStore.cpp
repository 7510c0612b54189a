#include "PMStore.h"

#include "db/Sql.h"

namespace PMStore {

void DeleteTruckBudget(const QSqlDatabase& conn, qint32 budgetKey, const QString& serial)
{
    const QVariantList key{budgetKey, serial};
    db::Transaction tx(conn);
    db::exec(conn, db::sqlText(conn, "DELETE FROM {CustPMsummary} WHERE {CustID} = ? AND {TruckSN} = ?"), key);
    db::exec(conn, db::sqlText(conn, "DELETE FROM {CustPMdata} WHERE {XwCustID} = ? AND {TruckSN} = ?"), key);
    tx.commit();
}

void DeletePMJob(const QSqlDatabase& conn, qint16 repId, const QDateTime& creationTime)
{
    const QVariantList key{repId, creationTime};
    db::Transaction tx(conn);
    db::exec(conn, db::sqlText(conn, "DELETE FROM {PMJobIndex} WHERE {RepID} = ? AND {CreationTime} = ?"), key);
    db::exec(conn, db::sqlText(conn, "DELETE FROM {PMJobDefinition} WHERE {RepID} = ? AND {CreationTime} = ?"), key);
    tx.commit();
}

} // namespace PMStore
