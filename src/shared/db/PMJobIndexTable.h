#pragma once
#include "Schema.h"

namespace db {

// One row per series template: the options it is for and its key (RepID, CreationTime).
namespace pmjobindex {
inline const QString table = QStringLiteral("PMJobIndex");
inline const QString PMcode = QStringLiteral("PMcode");
inline const QString Engine = QStringLiteral("Engine");
inline const QString FuelType = QStringLiteral("FuelType");
inline const QString IgnitionType = QStringLiteral("IgnitionType");
inline const QString TransType = QStringLiteral("TransType");
inline const QString RepID = QStringLiteral("RepID");
inline const QString CreationTime = QStringLiteral("CreationTime");
} // namespace pmjobindex

Table pmJobIndexTable();

} // namespace db
