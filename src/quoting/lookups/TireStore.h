#pragma once
#include "db/RecordSet.h"

#include <QSqlDatabase>
#include <QString>

// The tire lookup's reads of the tire table and its description codes. Database errors pass on.
namespace TireStore {

db::RecordSet types(const QSqlDatabase& conn);
db::RecordSet sizes(const QSqlDatabase& conn, const QString& type);
db::RecordSet rims(const QSqlDatabase& conn, const QString& type, const QString& size);
// Part number, description and the price of the named price column of the tires of a type, size
// and rim, in part number order.
db::RecordSet tires(const QSqlDatabase& conn, const QString& type, const QString& size, const QString& rim,
                    const QString& priceColumn);
// Every description code with its text.
db::RecordSet codes(const QSqlDatabase& conn);

} // namespace TireStore
