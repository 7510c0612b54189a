/*
 * Removes duplicate rows from a few exchange tables and tests a column for duplicates. Values are
 * compared after trimming trailing blanks and folding case, as the duplicate probes compare them.
 * The three keepFirst tables keep the lowest key of each group. Summaries keep the highest
 * SummaryID, but only for work orders also found in worec1. checkErrorBox supplies the error box
 * used when a duplicate check fails.
 */
#include "AutoTransfer.h"

#include "db/Sql.h"

#include <QStringList>

namespace {

// Compared as the duplicate probes compare: without regard to case (A to Z, as keys) and blanks
// at the end.
QString folded(const QSqlDatabase& db, const QString& column)
{
    // Trailing blanks are trimmed first, then the backend's key folding is applied, so "ab " and
    // "AB" give the same key.
    return db::foldedKey(db::backendOf(db), QStringLiteral("rtrim(%1)").arg(db::quoteName(db, column)));
}

// Deletes the rows of table that share every column of keys with a row of lower key.
void keepFirst(const QSqlDatabase& db, const QString& table, const QString& key, const QStringList& keys)
{
    // A row with a Null in any key column is never deleted, since both the outer filter and the
    // grouped subquery require every column to be non-null.
    QStringList present, groups;
    for (const QString& k : keys) {
        present << db::quoteName(db, k) + QStringLiteral(" IS NOT NULL");
        groups << folded(db, k);
    }
    const QString t = db::quoteName(db, table);
    const QString id = db::quoteName(db, key);
    // For example, ContactIDs 5 and 9 with the same contact name and CustNo "A1 " and "a1" fold to
    // one group, so 9 is deleted and 5 kept.
    db::exec(db, QStringLiteral("DELETE FROM %1 WHERE %3 AND %2 NOT IN (SELECT MIN(%2) FROM %1 WHERE %3 GROUP BY %4)")
                     .arg(t, id, present.join(QStringLiteral(" AND ")), groups.join(QStringLiteral(", "))));
}

} // namespace

namespace AutoTransfer {

void RemoveDuplicateContacts(const QSqlDatabase& db)
{
    keepFirst(db, QStringLiteral("tblContacts"), QStringLiteral("ContactID"), {"CustNo", "ContactLast", "ContactFirst"});
}

void RemoveDuplicateDeptHours(const QSqlDatabase& db)
{
    keepFirst(db, QStringLiteral("tblDeptHours"), QStringLiteral("DeptHourID"), {"CustNo", "Dept"});
}

void RemoveDuplicateTechnicians(const QSqlDatabase& db)
{
    keepFirst(db, QStringLiteral("tblTechnicians"), QStringLiteral("TechnicianID"), {"CustNo", "TechnicianName"});
}

void RemoveDuplicateSummaries(const QSqlDatabase& db)
{
    auto q = [&](const char* n) { return db::quoteName(db, QString::fromLatin1(n)); };
    // Folded WoNbr is matched against folded worec1.WONbr, and summaries whose work order is
    // absent from worec1 stay even when repeated.
    db::exec(db, QStringLiteral("DELETE FROM %1 WHERE %2 IS NOT NULL AND %3 IN (SELECT %4 FROM %5 WHERE %6 IS NOT NULL)"
                                " AND %7 NOT IN (SELECT MAX(%7) FROM %1 WHERE %2 IS NOT NULL GROUP BY %3)")
                     .arg(q("summary"), q("WoNbr"), folded(db, QStringLiteral("WoNbr")), folded(db, QStringLiteral("WONbr")), q("worec1"),
                          q("WONbr"), q("SummaryID")));
}

bool HasDuplicates(const QSqlDatabase& db, const QString& table, const QString& column)
{
    const QString c = db::quoteName(db, column);
    // The query returns total rows, distinct non-null folded values, and the number of Nulls in
    // the column.
    QSqlQuery q = db::exec(db, QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT %3), COUNT(*) - COUNT(%1) FROM %2").arg(c, db::quoteName(db, table), folded(db, column)));
    // An empty result is reported as having no duplicates.
    if (!q.next())
        return false;
    const qint64 rows = q.value(0).toLongLong();
    // All Nulls together count as one value: 5 rows with 3 distinct values and 2 Nulls give 4
    // values, which is fewer than 5, so duplicates are found.
    const qint64 values = q.value(1).toLongLong() + (q.value(2).toLongLong() > 0 ? 1 : 0);
    return values < rows;
}

forms::DbErrorBox checkErrorBox()
{
    // The box carries a critical icon and a description that ends in CRLF, ahead of the error text
    // the caller adds.
    return {forms::DbErrorForm::SourceDescription, QStringLiteral("Duplicate Checking Error"), platform::Icon::Critical,
            QStringLiteral("An Error Has Occured While Attempting to Check for Duplciate") + QStringLiteral("\r\n")};
}

} // namespace AutoTransfer
