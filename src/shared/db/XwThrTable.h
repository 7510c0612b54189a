#pragma once
#include "XwTwoTable.h"

namespace db {

// Additional parts of a catalogue job, with the columns of XwTWO (db::xwtwo).
namespace xwthr {
inline const QString table = QStringLiteral("XwTHR");
} // namespace xwthr

Table xwThrTable();

} // namespace db
