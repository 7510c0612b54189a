#pragma once
#include <QVariant>

namespace mdb {

// A value read from a desktop database as the shared database takes it: currency and single
// precision as double (the decimal the file shows, not the float's binary tail), a decimal as the
// text of its digits ("158.00"), yes/no as 0 or 1, a date and time as the wall-clock time it
// stores. Other values (texts, GUIDs as their text, whole numbers, doubles, binary data) and
// nulls pass unchanged; db::fitToColumn then puts each in the form its column takes.
QVariant databaseValue(const QVariant& v);

} // namespace mdb
