#pragma once
#include "forms/DbErrorBox.h"

#include <QSqlDatabase>
#include <QString>

// The clean-up at the end of an import: rows that the import writes without a duplicate test,
// and the summaries that an overwritten work order leaves, are brought back to one per key.
// Rows with no value in a key column are no one's duplicates.
namespace AutoTransfer {

// Contacts sharing CustNo, ContactLast and ContactFirst: the lowest ContactID stays.
void RemoveDuplicateContacts(const QSqlDatabase& db);
// Department hours sharing CustNo and Dept: the lowest DeptHourID stays.
void RemoveDuplicateDeptHours(const QSqlDatabase& db);
// Technicians sharing CustNo and TechnicianName: the lowest TechnicianID stays.
void RemoveDuplicateTechnicians(const QSqlDatabase& db);
// Summaries of one work-order number that a work order carries: the highest SummaryID stays.
void RemoveDuplicateSummaries(const QSqlDatabase& db);
// Whether the column holds a value more than once (rows without a value count as one value).
// Table and column are the program's own names. Throws db::DbError.
bool HasDuplicates(const QSqlDatabase& db, const QString& table, const QString& column);
// How the run words an error of HasDuplicates, after which it goes on as if there were none.
forms::DbErrorBox checkErrorBox();

} // namespace AutoTransfer
