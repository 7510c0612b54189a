#pragma once
#include "Schema.h"

namespace db {

// The names of the proposal status codes, read only. The last three characters of each text are
// the code's digits, so that the amount reader finds the code in them.
namespace statuscodes {
inline const QString table = QStringLiteral("StatusCodes");
inline const QString QuoteStatus = QStringLiteral("Quote Status");
// Orders the rows as the status list and graph show them.
inline const QString StatusCode = QStringLiteral("StatusCode");
} // namespace statuscodes

Table statusCodesTable();

} // namespace db
