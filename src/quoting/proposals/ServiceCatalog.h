#pragma once
#include "db/RecordSet.h"

#include <QSqlDatabase>
#include <QString>

// The maker's catalogue the operation and job windows choose from: operation areas, brands, model
// ranges and their service jobs. Reads only; each throws db::DbError.
namespace ServiceCatalog {

// Every area's DESCRIPTION, by its letter.
db::RecordSet AreaNames(const QSqlDatabase& conn);
// The DESCRIPTION of the area of one letter (empty: none).
db::RecordSet Area(const QSqlDatabase& conn, const QString& code);
// Every BrandName, by name.
db::RecordSet BrandNames(const QSqlDatabase& conn);
// The Brand code of a brand name (empty: no such brand).
db::RecordSet BrandCode(const QSqlDatabase& conn, const QString& brandName);
// The distinct MODEL names of a brand code.
db::RecordSet Models(const QSqlDatabase& conn, const QString& brandCode);
// BRAND and CODE of the rows of a model name.
db::RecordSet ModelRows(const QSqlDatabase& conn, const QString& model);
// The distinct job TYPEs of a brand and model code, in order.
db::RecordSet JobTypes(const QSqlDatabase& conn, const QString& modelKey);
// JOB TITLE, SPECIAL INS, TYPE and JOB CODE of a model key's jobs of one type, by job code.
db::RecordSet Jobs(const QSqlDatabase& conn, const QString& modelKey, const QString& type);

} // namespace ServiceCatalog
