#pragma once
#include "Schema.h"

namespace db {

// The cover letter's job descriptions: titles and texts per operation code and sub-code.
namespace servjobs {
inline const QString table = QStringLiteral("ServJobs");
inline const QString JobCode = QStringLiteral("JobCode");
inline const QString JobSubCode = QStringLiteral("JobSubCode");
inline const QString jobtitle = QStringLiteral("jobtitle");
inline const QString JobDescription = QStringLiteral("JobDescription");
inline const QString ServJobID = QStringLiteral("ServJobID");
} // namespace servjobs

Table servJobsTable();

} // namespace db
