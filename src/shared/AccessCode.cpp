/*
 * Checks and replaces the hashed access code kept in Control. accepted counts the stored codes
 * that verify against the typed text and requires exactly one match. set hashes the code first,
 * then replaces every row inside one transaction.
 */
#include "AccessCode.h"
#include "PasswordHash.h"

#include "db/ControlTable.h"
#include "db/Sql.h"

namespace AccessCode {

bool accepted(const QSqlDatabase& db, const QString& typed)
{
    if (typed.isEmpty())
        return false;
    const db::RecordSet codes = db::select(db, db::sqlText(db, "SELECT {Code} FROM {Control}"));
    int matching = 0;
    for (int r = 0; r < codes.rowCount(); ++r) {
        const QString stored = codes.value(r, db::control::Code).toString();
        // Blank rows are skipped, since verify would match them only to an empty code.
        if (!stored.trimmed().isEmpty() && PasswordHash::verify(stored, typed))
            ++matching;
    }
    return matching == 1;
}

void set(const QSqlDatabase& db, const QString& code)
{
    const QString hashed = PasswordHash::hash(code);
    db::Transaction tx(db);
    db::exec(db, db::sqlText(db, "DELETE FROM {Control}"));
    db::exec(db, db::sqlText(db, "INSERT INTO {Control} ({Code}) VALUES (?)"), {hashed});
    tx.commit();
}

} // namespace AccessCode
