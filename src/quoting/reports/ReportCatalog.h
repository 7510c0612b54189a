#pragma once
#include "db/RecordSet.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The report wizard's statements on XwPlusReports, the table that lists the reports by their
// description (one row per section of a report). All throw db::DbError.
namespace ReportCatalog {

// The reports' descriptions, each once, in order.
QStringList descriptions(const QSqlDatabase& conn);
// The report file's name of the description (its first row), trimmed; empty when none.
QString reportName(const QSqlDatabase& conn, const QString& description);
// DatabaseName, QueryName, CustomerFieldName, DateFieldName, AttachedTable1 and SourceDB1 of the
// description's rows, first row first.
db::RecordSet dataFields(const QSqlDatabase& conn, const QString& description);
// Whether a row of the description has something in the column.
bool columnSet(const QSqlDatabase& conn, const QString& description, const QString& column);
// ReportSectionDesc and CrystalSectionID of the description's named sections, in the rows' order.
db::RecordSet sections(const QSqlDatabase& conn, const QString& description);

} // namespace ReportCatalog
