#include "clsCustomerFetcher.h"
#include "DataConnection.h"

#include "db/BlockSelect.h"
#include "db/CustomerTable.h"
#include "db/Sql.h"
#include "db/StoredProcedures.h"

namespace c = db::tblcustomer;

clsCustomerFetcher::clsCustomerFetcher(const QSqlDatabase& connection)
    : AccountRows(connection, c::table, c::CustomerID, c::CustomerNo)
{
}

db::RecordSet clsCustomerFetcher::GetList(const QString& pattern) const
{
    if (pattern.isEmpty())
        return db::select(m_db, db::sqlText(m_db, "SELECT * FROM {tblCustomer} ORDER BY {CustomerName}, {CustomerID}"));
    return db::select(m_db,
                      db::sqlText(m_db, "SELECT * FROM {tblCustomer} WHERE {CustomerName} LIKE ? ESCAPE '\\' "
                                        "ORDER BY {CustomerName}, {CustomerID}"),
                      {db::StoredProcedures::likeContaining(pattern)});
}

db::RecordSet clsCustomerFetcher::GetLocatorList() const
{
    const QString sql = db::sqlText(m_db, "SELECT {CustomerID}, {CustomerName}, {CusCity}, {CusState}, {CustomerNo} "
                                          "FROM {tblCustomer} ORDER BY {CustomerName}, {CustomerID}");
    if (db::backendOf(m_db) != db::Backend::PostgreSQL)
        return db::selectInBlocks(m_db, sql);
    // PostgreSQL reckons sorting the case-blind names no dearer than walking the name index once
    // the table's visibility map is stale (rows changed since the last vacuum), yet that sort
    // takes four to five times as long: keep it on the index.
    db::Transaction tx(m_db);
    db::exec(m_db, "SET LOCAL enable_sort = off");
    db::RecordSet rs = db::selectInBlocks(m_db, sql);
    tx.commit();
    return rs;
}

bool clsCustomerFetcher::NoUsedByOther(const QString& accountNo, qint32 customerId) const
{
    return db::scalar(m_db, db::sqlText(m_db, "SELECT COUNT(*) FROM {tblCustomer} WHERE {CustomerNo} = ? AND {CustomerID} <> ?"),
                      {accountNo.trimmed(), customerId})
               .toInt()
           > 0;
}
