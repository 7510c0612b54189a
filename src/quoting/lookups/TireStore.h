#pragma once
#include "db/RecordSet.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The tire lookup's reads of the tire table and its description codes. Database errors pass on.
namespace TireStore {

db::RecordSet types(const QSqlDatabase& conn);
db::RecordSet sizes(const QSqlDatabase& conn, const QString& type);
db::RecordSet rims(const QSqlDatabase& conn, const QString& type, const QString& size);
// Part number, description and the price of the named price column of the tires of a type, size
// and rim, in part number order.
db::RecordSet tires(const QSqlDatabase& conn, const QString& type, const QString& size, const QString& rim,
                    const QString& priceColumn);
// The words that spelling out a description may look up as codes: each word from the front and
// each rest after them, the whole trimmed description first (a code may hold blanks).
QStringList codeWords(const QString& description);
// The description codes, with their texts, that equal any of the words as codes compare (without
// letter case and blanks at the end; an empty word finds a code without a value too), in the
// table's order, so that the first row of a code listed twice comes first.
db::RecordSet codes(const QSqlDatabase& conn, const QStringList& words);

} // namespace TireStore
