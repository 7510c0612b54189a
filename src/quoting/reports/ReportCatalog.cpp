/*
 * Runs the report wizard's lookups on the report catalogue table, one statement per function, each
 * written with braced names that db::sqlText turns into the connection's own quoting. The
 * description is always a bound parameter. Where a report has several rows, ReportRowID decides
 * their order, so the first row speaks for the report.
 */
#include "ReportCatalog.h"

#include "db/Sql.h"
#include "db/XwPlusReportsTable.h"

namespace ReportCatalog {

namespace r = db::xwplusreports;

QStringList descriptions(const QSqlDatabase& conn)
{
    const db::RecordSet rs =
        db::select(conn, db::sqlText(conn, "SELECT DISTINCT {Description} FROM {XwPlusReports} ORDER BY {Description}"));
    QStringList list;
    for (int i = 0; i < rs.rowCount(); ++i)
        list << rs.value(i, r::Description).toString();
    return list;
}

QString reportName(const QSqlDatabase& conn, const QString& description)
{
    const db::RecordSet rs = db::select(
        conn, db::sqlText(conn, "SELECT {ReportName} FROM {XwPlusReports} WHERE {Description} = ? ORDER BY {ReportRowID}"),
        {description});
    // Several rows per description is normal; rs.text reads the first, the lowest ReportRowID. No
    // row gives an empty name rather than an error.
    return rs.isEmpty() ? QString() : rs.text(r::ReportName).trimmed();
}

db::RecordSet dataFields(const QSqlDatabase& conn, const QString& description)
{
    return db::select(conn,
                      db::sqlText(conn, "SELECT {DatabaseName}, {QueryName}, {CustomerFieldName}, "
                                        "{DateFieldName}, {AttachedTable1}, {SourceDB1} "
                                        "FROM {XwPlusReports} WHERE {Description} = ? ORDER BY {ReportRowID}"),
                      {description});
}

bool columnSet(const QSqlDatabase& conn, const QString& description, const QString& column)
{
    // The column name goes into the text rather than a parameter, so it must be a real column of
    // the table. A row holding only spaces counts as unset.
    const QString sql = db::sqlText(conn, QStringLiteral("SELECT count(*) FROM {XwPlusReports} WHERE {Description} = ? "
                                                         "AND {%1} IS NOT NULL AND trim({%1}) <> ''")
                                              .arg(column));
    return db::scalar(conn, sql, {description}).toInt() > 0;
}

db::RecordSet sections(const QSqlDatabase& conn, const QString& description)
{
    // GROUP BY folds sections repeated on several rows into one, and min(ReportRowID) keeps each
    // where it first appears.
    return db::select(conn,
                      db::sqlText(conn, "SELECT {ReportSectionDesc}, {CrystalSectionID} FROM {XwPlusReports} "
                                        "WHERE {Description} = ? AND {ReportSectionDesc} IS NOT NULL AND trim({ReportSectionDesc}) <> '' "
                                        "GROUP BY {ReportSectionDesc}, {CrystalSectionID} ORDER BY min({ReportRowID})"),
                      {description});
}

} // namespace ReportCatalog
