#pragma once
#include <QSqlDatabase>
#include <QString>

namespace exchange {

// Stands for a work order that cannot be found.
inline constexpr qint32 kMissingWorkOrder = 567348;

// The key of the work order a line of "WOparts.txt" or "WORate.txt" belongs to: the WOId of the
// first work order (lowest key) whose number is the text; else, when the text is a whole number
// that is a work order's key, that number; else kMissingWorkOrder. Throws db::DbError.
qint32 GetWoID(const QSqlDatabase& db, const QString& woNbr);

} // namespace exchange
