/*
 * Builds the customer reads from SQL templates whose braced names db::sqlText resolves for the
 * connection, and returns the results as record sets. The locator list also has a static form that
 * takes its own connection and an optional stop flag, so it can be read on a connection of another
 * thread. On PostgreSQL that read runs inside its own transaction with sorting switched off. Count
 * and the account-number check return single values read with db::scalar.
 */
#include "clsCustomerFetcher.h"
#include "DataConnection.h"

#include "db/BlockSelect.h"
#include "db/CustomerTable.h"
#include "db/Sql.h"
#include "db/StoredProcedures.h"

#include <QSqlQuery>

namespace c = db::tblcustomer;

clsCustomerFetcher::clsCustomerFetcher(const QSqlDatabase& connection)
    : AccountRows(connection, c::table, c::CustomerID, c::CustomerNo)
{
}

db::RecordSet clsCustomerFetcher::GetList(const QString& pattern) const
{
    // The ID after the name keeps customers of the same name in a fixed order from one read to the
    // next.
    if (pattern.isEmpty())
        return db::select(m_db, db::sqlText(m_db, "SELECT * FROM {tblCustomer} ORDER BY {CustomerName}, {CustomerID}"));
    // The ESCAPE clause lets the pattern from likeContaining mark typed wildcard characters with
    // backslashes, so they match only themselves.
    return db::select(m_db,
                      db::sqlText(m_db, "SELECT * FROM {tblCustomer} WHERE {CustomerName} LIKE ? ESCAPE '\\' "
                                        "ORDER BY {CustomerName}, {CustomerID}"),
                      {db::StoredProcedures::likeContaining(pattern)});
}

db::RecordSet clsCustomerFetcher::GetLocatorList() const
{
    db::checkConnection(m_db);
    return ReadLocatorList(m_db);
}

db::RecordSet clsCustomerFetcher::ReadLocatorList(const QSqlDatabase& conn, const std::atomic<bool>* stop)
{
    const QString sql = db::sqlText(conn, "SELECT {CustomerID}, {CustomerName}, {CusCity}, {CusState}, {CustomerNo} "
                                          "FROM {tblCustomer} ORDER BY {CustomerName}, {CustomerID}");
    // Other backends read in blocks straight away, with no transaction of their own.
    if (db::backendOf(conn) != db::Backend::PostgreSQL)
        return db::selectInBlocks(conn, sql, {}, stop);
    // PostgreSQL reckons sorting the case-blind names no dearer than walking the name index once
    // the table's visibility map is stale (rows changed since the last vacuum), yet that sort
    // takes four to five times as long: keep it on the index.
    QSqlDatabase db(conn);
    // SET LOCAL lasts only until the transaction ends, so the planner setting cannot carry over to
    // later statements on this connection.
    if (!db.transaction())
        throw db::DbError(db.lastError());
    try {
        QSqlQuery noSort(db);
        if (!noSort.exec(QStringLiteral("SET LOCAL enable_sort = off")))
            throw db::DbError(noSort.lastError());
        db::RecordSet rs = db::selectInBlocks(db, sql, {}, stop);
        // The commit also ends the SET LOCAL, leaving the connection as it was before the read.
        db.commit();
        return rs;
    } catch (...) {
        // The rollback ends the SET LOCAL as well; the exception goes on to the caller unchanged.
        db.rollback();
        throw;
    }
}

int clsCustomerFetcher::Count() const
{
    return db::scalar(m_db, db::sqlText(m_db, "SELECT COUNT(*) FROM {tblCustomer}")).toInt();
}

bool clsCustomerFetcher::NoUsedByOther(const QString& accountNo, qint32 customerId) const
{
    // The number is trimmed before comparing; leaving out customerId lets a customer saved again
    // under its own number not count as another holder.
    return db::scalar(m_db, db::sqlText(m_db, "SELECT COUNT(*) FROM {tblCustomer} WHERE {CustomerNo} = ? AND {CustomerID} <> ?"),
                      {accountNo.trimmed(), customerId})
               .toInt()
           > 0;
}
