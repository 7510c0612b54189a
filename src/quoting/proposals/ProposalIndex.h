#pragma once
#include "db/RecordSet.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

// The saved proposals as the selection, status and travel windows read them: their QuoteIndex rows
// and the status names. Each throws db::DbError.
namespace ProposalIndex {

// Every status name (Quote Status), by status code.
db::RecordSet StatusNames(const QSqlDatabase& conn);

// A statement with its parameters, to run on another connection.
struct Statement
{
    QString sql;
    QVariantList params;
};

// The selection list's columns (Quote #, CustName, Quote Date, XwQuoteID, concur_ts) of every
// proposal (status < 0) or of one status, by number, oldest number first or newest first (the
// key's order among equal numbers); the first limit rows only when limit > 0.
db::RecordSet List(const QSqlDatabase& conn, int status, bool newestFirst, int limit = 0);
Statement ListStatement(const QSqlDatabase& conn, int status, bool newestFirst, int limit = 0);
// How many rows List gives.
int Count(const QSqlDatabase& conn, int status);
// The same columns of the proposals of one number, by key.
db::RecordSet ListNumber(const QSqlDatabase& conn, const QString& number);

// Every column of the proposals of one number, by key.
db::RecordSet ByNumber(const QSqlDatabase& conn, const QString& number);
// Truck s/n, TravelChrg, TransChrg and ACCOUNT # of a proposal.
db::RecordSet PrintRow(const QSqlDatabase& conn, qint32 key);
// How many lines a proposal has.
int LineCount(const QSqlDatabase& conn, qint32 key);

// Gives a proposal a status when its row still has the row version read with the list; false,
// with nothing written, when another workstation changed or deleted it first.
bool SetStatus(const QSqlDatabase& conn, qint32 key, const QByteArray& rowVersion, int status);

// Per status: Status, Qty (the count) and the sums TtlParts, TtlLabor, TtlTrvl and TtlTrans, of
// the rows with a status. explain: words put before the statement (EXPLAIN), to see how it runs.
db::RecordSet StatusTotals(const QSqlDatabase& conn, const QString& explain = {});

} // namespace ProposalIndex
