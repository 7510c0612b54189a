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

// How the export's part and labour lines name their work order (the line's WOId given as text):
// by the work order's number, which GetWoID on the importing side finds it by, since its key
// there is another; by GetWoID of the key when the work order has no number or is gone. Throws
// db::DbError.
QString WorkOrderReference(const QSqlDatabase& db, const QString& woId);

} // namespace exchange
