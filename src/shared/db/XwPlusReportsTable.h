#pragma once
#include "Schema.h"

namespace db {

// The report catalogue of the report wizard: one row per report and section, filled by the
// installation tool and only read by the programs. Every column is read as text.
namespace xwplusreports {
inline const QString table = QStringLiteral("XwPlusReports");
inline const QString Description = QStringLiteral("Description");
inline const QString ReportName = QStringLiteral("ReportName");
inline const QString DatabaseName = QStringLiteral("DatabaseName");
inline const QString QueryName = QStringLiteral("QueryName");
inline const QString CustomerFieldName = QStringLiteral("CustomerFieldName");
inline const QString DateFieldName = QStringLiteral("DateFieldName");
inline const QString AttachedTable1 = QStringLiteral("AttachedTable1");
inline const QString SourceDB1 = QStringLiteral("SourceDB1");
inline const QString ReportSectionDesc = QStringLiteral("ReportSectionDesc");
inline const QString CrystalSectionID = QStringLiteral("CrystalSectionID");
// The key, which nothing reads: it keeps the rows of a report in the order they were written.
inline const QString ReportRowID = QStringLiteral("ReportRowID");
} // namespace xwplusreports

Table xwPlusReportsTable();

} // namespace db
