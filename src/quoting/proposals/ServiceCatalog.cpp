/*
 * Read-only queries over the maker's catalogue tables jobarea, tblBrand, MODEL and Jobs. Callers
 * typically chain them: a brand name gives a code through BrandCode, that code gives model names
 * through Models, and a model's key then selects its job types and jobs.
 */
#include "ServiceCatalog.h"

#include "db/Sql.h"

namespace ServiceCatalog {

db::RecordSet AreaNames(const QSqlDatabase& conn)
{
    // Areas by their letter: the order the maker's table is kept in.
    return db::select(conn, db::sqlText(conn, "SELECT {DESCRIPTION} FROM {jobarea} ORDER BY {CODE}"));
}

db::RecordSet Area(const QSqlDatabase& conn, const QString& code)
{
    return db::select(conn, db::sqlText(conn, "SELECT {DESCRIPTION} FROM {jobarea} WHERE {CODE} = ?"), {code});
}

db::RecordSet BrandNames(const QSqlDatabase& conn)
{
    return db::select(conn, db::sqlText(conn, "SELECT {BrandName} FROM {tblBrand} ORDER BY {BrandName}"));
}

db::RecordSet BrandCode(const QSqlDatabase& conn, const QString& brandName)
{
    return db::select(conn, db::sqlText(conn, "SELECT {Brand} FROM {tblBrand} WHERE {BrandName} = ?"), {brandName});
}

db::RecordSet Models(const QSqlDatabase& conn, const QString& brandCode)
{
    // DISTINCT, because one model name may have several rows for a brand.
    return db::select(conn, db::sqlText(conn, "SELECT DISTINCT {MODEL} FROM {MODEL} WHERE {BRAND} = ?"), {brandCode});
}

db::RecordSet ModelRows(const QSqlDatabase& conn, const QString& model)
{
    // Filtered on the model name alone, so the result holds the rows of every brand that uses that
    // name.
    return db::select(conn, db::sqlText(conn, "SELECT {BRAND}, {CODE} FROM {MODEL} WHERE {MODEL} = ?"), {model});
}

db::RecordSet JobTypes(const QSqlDatabase& conn, const QString& modelKey)
{
    return db::select(conn, db::sqlText(conn, "SELECT DISTINCT {TYPE} FROM {Jobs} WHERE {MODEL} = ? ORDER BY {TYPE}"),
                      {modelKey});
}

db::RecordSet Jobs(const QSqlDatabase& conn, const QString& modelKey, const QString& type)
{
    // Both the model key and the type must match exactly.
    return db::select(conn,
                      db::sqlText(conn, "SELECT {JOB TITLE}, {SPECIAL INS}, {TYPE}, {JOB CODE} FROM {Jobs} "
                                        "WHERE {MODEL} = ? AND {TYPE} = ? ORDER BY {JOB CODE}"),
                      {modelKey, type});
}

} // namespace ServiceCatalog
