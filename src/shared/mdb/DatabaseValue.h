#pragma once
#include <QVariant>

namespace mdb {

// A value read from a desktop database as the shared database takes it: currency and single
// precision as double (the decimal the file shows, not the float's binary tail), yes/no as 0 or 1,
// a date and time as the wall-clock time it stores. Other values and nulls pass unchanged.
QVariant databaseValue(const QVariant& v);

} // namespace mdb
