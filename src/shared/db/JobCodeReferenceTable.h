#pragma once
#include "Schema.h"

namespace db {

// The maker's job code list; nothing in the suite reads it.
namespace jobcodereference {
inline const QString table = QStringLiteral("JobCodeReference");
inline const QString JOB_CODE = QStringLiteral("JOB CODE");
inline const QString DESCRIPTION = QStringLiteral("DESCRIPTION");
} // namespace jobcodereference

Table jobCodeReferenceTable();

} // namespace db
