#pragma once
#include "Schema.h"

namespace db {

// Detail lines of a catalogue job.
namespace xwfou {
inline const QString table = QStringLiteral("XwFOU");
inline const QString Job_Code = QStringLiteral("Job Code");
inline const QString Description = QStringLiteral("Description");
} // namespace xwfou

Table xwFouTable();

} // namespace db
