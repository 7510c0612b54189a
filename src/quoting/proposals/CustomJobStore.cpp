/*
 * Reads and writes the custom-job library through the db helpers, where names in braces in the SQL
 * text are filled in per connection. Inserts, updates and deletes of index rows go through stored
 * procedures that compare the row version, so a row changed elsewhere is reported rather than
 * overwritten. Parts are replaced wholesale by deleting and re-inserting inside one transaction.
 */
#include "CustomJobStore.h"

#include "db/CustJobIndexTable.h"
#include "db/CustomJobTable.h"
#include "db/Sql.h"
#include "db/StoredProcedures.h"

namespace CustomJobStore {

namespace c = db::custjobindex;
namespace p = db::customjob;

namespace {

// The order of values in every PartRows row must follow these columns.
const QStringList kPartColumns{p::JobNum, p::Mfr, p::PartNum, p::Descrip, p::Qty, p::Price};

} // namespace

db::RecordSet List(const QSqlDatabase& conn)
{
    return db::select(conn,
                      db::sqlText(conn, "SELECT {JobNum}, {JobDescrip} FROM {CustJobIndex} ORDER BY {JobDescrip}, {JobNum}"));
}

db::RecordSet Index(const QSqlDatabase& conn, int number)
{
    return db::select(conn,
                      db::sqlText(conn, "SELECT {JobNum}, {JobDescrip}, {JobLongDesc}, {concur_ts} FROM {CustJobIndex} "
                                        "WHERE {JobNum} = ?"),
                      {number});
}

db::RecordSet Parts(const QSqlDatabase& conn, int number)
{
    return db::select(
        conn, db::sqlText(conn, "SELECT {Mfr}, {PartNum}, {Descrip}, {Qty}, {Price} FROM {CustomJob} WHERE {JobNum} = ?"),
        {number});
}

db::RecordSet AllParts(const QSqlDatabase& conn)
{
    return db::select(conn, db::sqlText(conn, "SELECT * FROM {CustomJob}"));
}

Inserted Insert(const QSqlDatabase& conn, const QString& title, const QString& longDescription)
{
    const auto made = db::StoredProcedures::call(conn, "kv_CustJobIndex_INSERT",
                                                 {{c::JobDescrip, title}, {c::JobLongDesc, longDescription}});
    return {made.key, made.concurTs};
}

std::optional<QVariant> Update(const QSqlDatabase& conn, int number, const QString& title,
                               const QString& longDescription, const QVariant& rowVersion)
{
    const auto written = db::StoredProcedures::call(conn, "kv_CustJobIndex_UPDATE",
                                                    {{c::JobNum, number},
                                                     {c::JobDescrip, title},
                                                     {c::JobLongDesc, longDescription},
                                                     {"CONCUR_TS", rowVersion}});
    // Any count other than one means the row version no longer matched, and the new version is not
    // returned.
    if (written.rowsAffected != 1)
        return std::nullopt;
    return written.concurTs;
}

void ReplaceParts(const QSqlDatabase& conn, int number, const PartRows& rows)
{
    // The old parts go only together with the new ones coming in.
    db::Transaction tx(conn);
    db::exec(conn, db::sqlText(conn, "DELETE FROM {CustomJob} WHERE {JobNum} = ?"), {number});
    db::insertRows(conn, p::table, kPartColumns, rows);
    tx.commit();
}

void ReplaceAllParts(const QSqlDatabase& conn, const PartRows& rows)
{
    db::Transaction tx(conn);
    db::exec(conn, db::sqlText(conn, "DELETE FROM {CustomJob}"));
    db::insertRows(conn, p::table, kPartColumns, rows);
    tx.commit();
}

bool Delete(const QSqlDatabase& conn, int number, const QVariant& rowVersion)
{
    // The job's parts go with it, so that none are left behind without a job.
    db::Transaction tx(conn);
    const auto deleted =
        db::StoredProcedures::call(conn, "kv_CustJobIndex_DELETE", {{"JOBNUM", number}, {"CONCUR_TS", rowVersion}});
    // A non-zero return value from the procedure means the row was not deleted, so no parts are
    // touched.
    if (deleted.returnValue != 0) {
        tx.rollback();
        return false;
    }
    // The parts are removed in the same transaction, after their index row has been deleted.
    db::exec(conn, db::sqlText(conn, "DELETE FROM {CustomJob} WHERE {JobNum} = ?"), {number});
    tx.commit();
    return true;
}

db::RecordSet ListPrice(const QSqlDatabase& conn, const QString& mfr, const QString& partNo)
{
    return db::select(conn, db::sqlText(conn, "SELECT {Price} FROM {PriceOEM} WHERE {Mfr} = ? AND {PartNo} = ?"),
                      {mfr, partNo});
}

} // namespace CustomJobStore
