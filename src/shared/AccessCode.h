#pragma once
#include <QSqlDatabase>
#include <QString>

// The access code that opens a customer's confidential terms. The table Control keeps it as a
// hash of the text compared without regard to letter case and blanks at the ends; no code is
// ever kept in clear.
namespace AccessCode {

// True when exactly one row of Control holds the typed code; an empty code is not looked up.
// Database failures are thrown as db::DbError.
bool accepted(const QSqlDatabase& db, const QString& typed);
// Makes the code the only one in Control.
void set(const QSqlDatabase& db, const QString& code);

} // namespace AccessCode
