#pragma once
#include "Schema.h"

namespace db {

// The parts of the custom-job library, any number per CustJobIndex row, without a key of their
// own.
namespace customjob {
inline const QString table = QStringLiteral("CustomJob");
inline const QString JobNum = QStringLiteral("JobNum");
inline const QString Mfr = QStringLiteral("Mfr");
inline const QString PartNum = QStringLiteral("PartNum");
inline const QString Descrip = QStringLiteral("Descrip");
inline const QString Qty = QStringLiteral("Qty");
inline const QString Price = QStringLiteral("Price");
} // namespace customjob

Table customJobTable();

} // namespace db
