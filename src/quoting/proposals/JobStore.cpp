/*
 * Reads and writes the job tables the job windows use: detail lines, the maker's recommended or
 * additional parts, the guide hours per job code and the custom-job library. Each function builds
 * its statement with db::sqlText and passes the job code, title or number as a parameter, so the
 * value never becomes part of the SQL text. Only StoreGuideHours writes: it updates first and
 * inserts only when no row changed.
 */
#include "JobStore.h"

#include "db/CustJobIndexTable.h"
#include "db/DbError.h"
#include "db/ServLaborTable.h"
#include "db/Sql.h"
#include "db/XwFouTable.h"

namespace JobStore {

namespace {

QString catalogueTable(Catalogue list)
{
    // The table name is spliced into the SQL, but it is always one of these two fixed names, never
    // caller text.
    return list == Catalogue::Recommended ? QStringLiteral("XwTWO") : QStringLiteral("XwTHR");
}

} // namespace

QStringList DetailLines(const QSqlDatabase& conn, const QString& jobCode)
{
    const db::RecordSet rs =
        db::select(conn, db::sqlText(conn, "SELECT {Description} FROM {XwFOU} WHERE {Job Code} = ?"), {jobCode});
    QStringList lines;
    // There is no ORDER BY, so the lines come in the order the database returns them.
    for (int r = 0; r < rs.rowCount(); ++r)
        lines << rs.value(r, db::xwfou::Description).toString();
    return lines;
}

int CataloguePartCount(const QSqlDatabase& conn, Catalogue list, const QString& jobCode)
{
    return db::scalar(conn, db::sqlText(conn, "SELECT COUNT(*) FROM {" + catalogueTable(list) + "} WHERE {Job Code} = ?"),
                      {jobCode})
        .toInt();
}

db::RecordSet CatalogueParts(const QSqlDatabase& conn, Catalogue list, const QString& jobCode)
{
    return db::select(conn,
                      db::sqlText(conn, "SELECT {PART #}, {PART DESCRIPTION}, {Comments}, {xw qty}, {Dealer Qty}, "
                                        "{Consumer List} FROM {" + catalogueTable(list)
                                            + "} WHERE {Job Code} = ? ORDER BY {PART DESCRIPTION}"),
                      {jobCode});
}

std::optional<double> GuideHours(const QSqlDatabase& conn, const QString& jobCode)
{
    // db::firstValue yields an optional; with no ServLabor row for the code this returns none.
    if (const auto v =
            db::firstValue(conn, db::sqlText(conn, "SELECT {LaborHours} FROM {ServLabor} WHERE {JobCode} = ?"), {jobCode}))
        return v->toDouble();
    return std::nullopt;
}

void StoreGuideHours(const QSqlDatabase& conn, const QString& jobCode, double hours)
{
    namespace sl = db::servlabor;
    const QString update = db::sqlText(conn, "UPDATE {ServLabor} SET {LaborHours} = ? WHERE {JobCode} = ?");
    const QVariantList values{hours, jobCode};
    // Example: a job code that already has a row is changed here and nothing is inserted. A code
    // with no row affects 0 rows and falls through to the insert.
    if (db::execAffected(conn, update, values) > 0)
        return;
    try {
        db::insertRows(conn, sl::table, {sl::JobCode, sl::LaborHours}, {{jobCode, hours}});
    } catch (const db::DbError&) {
        // An insert that fails because the row appeared meanwhile is retried as an update. If that
        // update still changes nothing, the insert's error is rethrown.
        if (db::execAffected(conn, update, values) == 0)
            throw;
    }
}

QStringList CustomJobTitles(const QSqlDatabase& conn)
{
    const db::RecordSet rs = db::select(conn, db::sqlText(conn, "SELECT {JobDescrip} FROM {CustJobIndex} ORDER BY {JobNum}"));
    QStringList titles;
    for (int r = 0; r < rs.rowCount(); ++r)
        titles << rs.value(r, db::custjobindex::JobDescrip).toString();
    return titles;
}

std::optional<int> CustomJobNumber(const QSqlDatabase& conn, const QString& title)
{
    // Ordered by number, so when two custom jobs share a title the lowest number is the one
    // returned.
    if (const auto v = db::firstValue(
            conn, db::sqlText(conn, "SELECT {JobNum} FROM {CustJobIndex} WHERE {JobDescrip} = ? ORDER BY {JobNum}"), {title}))
        return v->toInt();
    return std::nullopt;
}

db::RecordSet CustomJobParts(const QSqlDatabase& conn, int jobNumber)
{
    return db::select(conn, db::sqlText(conn, "SELECT {PartNum}, {Descrip}, {Qty}, {Price} FROM {CustomJob} WHERE {JobNum} = ?"),
                      {jobNumber});
}

} // namespace JobStore
