#pragma once
#include "db/RecordSet.h"

#include <QSqlDatabase>
#include <QString>

// The fork lookup's reads of the fork table, by inch or by metric size. Database errors pass on.
namespace ForkStore {

// The distinct sizes: inches alone, or metric beside inches in the order of the inches.
db::RecordSet sizes(const QSqlDatabase& conn, bool metric);
db::RecordSet lengths(const QSqlDatabase& conn, bool metric, const QString& size);
// The forks of a size and length with the named price column last, in part number order.
db::RecordSet forks(const QSqlDatabase& conn, bool metric, const QString& size, double length, const QString& priceColumn);

} // namespace ForkStore
