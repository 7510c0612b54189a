/*
 * Reads service job descriptions with db::select and writes one through the kv_SERVJOBS_UPDATE
 * stored procedure. The row version a caller read comes back as CONCUR_TS, so the write happens
 * only when the row still has that version. OfCode binds the code to its one placeholder and
 * orders descriptions of the same sub-code by ServJobID.
 */
#include "JobDescriptionStore.h"

#include "db/ServJobsTable.h"
#include "db/Sql.h"
#include "db/StoredProcedures.h"

namespace JobDescriptionStore {

namespace s = db::servjobs;

db::RecordSet All(const QSqlDatabase& conn)
{
    return db::select(conn, db::sqlText(conn, "SELECT {JobCode}, {JobSubCode}, {jobtitle}, {JobDescription}, {ServJobID}, "
                                              "{concur_ts} FROM {ServJobs} ORDER BY {JobCode}, {JobSubCode}"));
}

db::RecordSet OfCode(const QSqlDatabase& conn, const QString& code)
{
    return db::select(conn,
                      db::sqlText(conn, "SELECT {jobtitle}, {JobDescription} FROM {ServJobs} WHERE {JobCode} = ? "
                                        "ORDER BY {JobSubCode}, {ServJobID}"),
                      {code});
}

bool Update(const QSqlDatabase& conn, const Description& d, const QVariant& rowVersion)
{
    const auto written = db::StoredProcedures::call(conn, "kv_SERVJOBS_UPDATE",
                                                    {{s::ServJobID, d.id},
                                                     {s::JobCode, d.code},
                                                     {s::JobSubCode, d.subCode},
                                                     {s::jobtitle, d.title},
                                                     {s::JobDescription, d.text},
                                                     {"CONCUR_TS", rowVersion}});
    // Only a count of exactly one gives true. Zero rows, when the stored row version no longer
    // matches or the row is gone, gives false, and so does any other count.
    return written.rowsAffected == 1;
}

} // namespace JobDescriptionStore
