#pragma once
#include "Schema.h"

namespace db {

// Catalogue jobs: MODEL is the brand code followed by the model code, TYPE the operation letter.
namespace jobs {
inline const QString table = QStringLiteral("Jobs");
inline const QString MODEL = QStringLiteral("MODEL");
inline const QString TYPE = QStringLiteral("TYPE");
inline const QString JOB_TITLE = QStringLiteral("JOB TITLE");
inline const QString SPECIAL_INS = QStringLiteral("SPECIAL INS");
inline const QString JOB_CODE = QStringLiteral("JOB CODE");
} // namespace jobs

Table jobsTable();

} // namespace db
