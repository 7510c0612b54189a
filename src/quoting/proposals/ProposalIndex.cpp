/*
 * Builds and runs the queries on QuoteIndex and StatusCodes that the selection, status and travel
 * windows use. ListStatement assembles the filtered, ordered and limited list query with its
 * parameters; List runs it, ListNumber reuses its column list and Count uses the same status
 * filter. SetStatus writes through db::updateVersioned, which compares the row version the caller
 * read. StatusTotals sums the amounts per status, on PostgreSQL inside a short transaction.
 */
#include "ProposalIndex.h"

#include "db/QuoteIndexTable.h"
#include "db/Sql.h"
#include "db/VersionedWrite.h"

namespace ProposalIndex {

namespace q = db::quoteindex;

namespace {

QString selectList(const QSqlDatabase& conn)
{
    // Shared by ListStatement and ListNumber, so both give the same columns in the same order.
    return db::sqlText(conn, "SELECT {Quote #}, {CustName}, {Quote Date}, {XwQuoteID}, {concur_ts} FROM {QuoteIndex}");
}

} // namespace

db::RecordSet StatusNames(const QSqlDatabase& conn)
{
    return db::select(conn, db::sqlText(conn, "SELECT {Quote Status} FROM {StatusCodes} ORDER BY {StatusCode}"));
}

Statement ListStatement(const QSqlDatabase& conn, int status, bool newestFirst, int limit)
{
    Statement st{selectList(conn), {}};
    // A negative status means every proposal, so no WHERE clause or parameter is added.
    if (status >= 0) {
        st.sql += db::sqlText(conn, " WHERE {Status} = ?");
        st.params << status;
    }
    // The order is one of two fixed words, never text from outside.
    const QString order = newestFirst ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    // XwQuoteID follows the number in the same direction, so proposals sharing a number keep a
    // fixed order.
    st.sql += db::sqlText(conn, " ORDER BY {Quote #}") + order + db::sqlText(conn, ", {XwQuoteID}") + order;
    if (limit > 0) {
        st.sql += QStringLiteral(" LIMIT ?");
        // Example: status 2, newest first and limit 50 give "... WHERE Status = ? ORDER BY Quote #
        // DESC, XwQuoteID DESC LIMIT ?" with the parameters 2 and 50.
        st.params << limit;
    }
    return st;
}

db::RecordSet List(const QSqlDatabase& conn, int status, bool newestFirst, int limit)
{
    const Statement st = ListStatement(conn, status, newestFirst, limit);
    return db::select(conn, st.sql, st.params);
}

int Count(const QSqlDatabase& conn, int status)
{
    // Same status rule as ListStatement: a negative status counts every row.
    if (status < 0)
        return db::scalar(conn, db::sqlText(conn, "SELECT COUNT(*) FROM {QuoteIndex}")).toInt();
    return db::scalar(conn, db::sqlText(conn, "SELECT COUNT(*) FROM {QuoteIndex} WHERE {Status} = ?"), {status}).toInt();
}

db::RecordSet ListNumber(const QSqlDatabase& conn, const QString& number)
{
    return db::select(conn, selectList(conn) + db::sqlText(conn, " WHERE {Quote #} = ? ORDER BY {XwQuoteID}"), {number});
}

db::RecordSet ByNumber(const QSqlDatabase& conn, const QString& number)
{
    return db::select(conn, db::sqlText(conn, "SELECT * FROM {QuoteIndex} WHERE {Quote #} = ? ORDER BY {XwQuoteID}"),
                      {number});
}

db::RecordSet PrintRow(const QSqlDatabase& conn, qint32 key)
{
    return db::select(
        conn,
        db::sqlText(conn, "SELECT {Truck s/n}, {TravelChrg}, {TransChrg}, {ACCOUNT #} FROM {QuoteIndex} WHERE {XwQuoteID} = ?"),
        {key});
}

int LineCount(const QSqlDatabase& conn, qint32 key)
{
    return db::scalar(conn, db::sqlText(conn, "SELECT COUNT(*) FROM {Quotes} WHERE {XwQuoteID} = ?"), {key}).toInt();
}

bool SetStatus(const QSqlDatabase& conn, qint32 key, const QByteArray& rowVersion, int status)
{
    // updateVersioned yields a value only when the row still had rowVersion; an empty result means
    // nothing was written.
    return db::updateVersioned(conn, q::table, q::XwQuoteID, key, rowVersion, {q::Status}, {status}).has_value();
}

db::RecordSet StatusTotals(const QSqlDatabase& conn, const QString& explain)
{
    // SQLite sums from the index of status and amounts alone.
    const QString sql = explain + db::sqlText(conn, "SELECT {Status}, COUNT(*) AS Qty, SUM({Parts}) AS TtlParts, SUM({Labor}) AS TtlLabor, "
                                                    "SUM({TravelChrg}) AS TtlTrvl, SUM({TransChrg}) AS TtlTrans FROM {QuoteIndex} "
                                                    "WHERE {Status} IS NOT NULL GROUP BY {Status}");
    // Other backends run the statement as it is, with no transaction.
    if (db::backendOf(conn) != db::Backend::PostgreSQL)
        return db::select(conn, sql);
    // PostgreSQL reads a dealer's rows in one pass either way (the index or the table); what it
    // would add is a parallel worker, whose start costs more than the share of the pass it takes.
    db::Transaction tx(conn);
    // SET LOCAL lasts only until this transaction ends, so the setting does not outlive the commit
    // below.
    db::exec(conn, "SET LOCAL max_parallel_workers_per_gather = 0");
    db::RecordSet rs = db::select(conn, sql);
    tx.commit();
    return rs;
}

} // namespace ProposalIndex
