#pragma once
#include "Schema.h"

namespace db {

// The dealer's library of custom jobs, one row per job; its parts are in CustomJob.
namespace custjobindex {
inline const QString table = QStringLiteral("CustJobIndex");
inline const QString JobNum = QStringLiteral("JobNum");
inline const QString JobDescrip = QStringLiteral("JobDescrip");
inline const QString JobLongDesc = QStringLiteral("JobLongDesc");
} // namespace custjobindex

Table custJobIndexTable();

} // namespace db
