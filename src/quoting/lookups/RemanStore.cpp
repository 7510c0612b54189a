#include "RemanStore.h"

#include "db/RemanTable.h"
#include "db/Sql.h"
#include "db/StoredProcedures.h"

namespace RemanStore {

Statement containingStatement(const QSqlDatabase& conn, Column column, const QString& text)
{
    const QString field = column == Column::RemanNumber ? db::reman::PN : db::reman::StatusInfo;
    const QString name = db::quoteName(conn, field);
    const QString pattern = db::StoredProcedures::likeContaining(text);
    // Every column: the cost is read as the table's fourth.
    const QString select = db::sqlText(conn, "SELECT * FROM {REMAN} WHERE ");
    const QString order = db::sqlText(conn, " ORDER BY {PN}");
    if (db::backendOf(conn) == db::Backend::PostgreSQL) {
        // A citext LIKE is ILIKE on the text, which the trigram index over the text serves.
        return {select + "CAST(" + name + " AS text) ILIKE CAST(? AS text) ESCAPE '\\'" + order, {pattern}};
    }
    const QString plain = name + " LIKE ? ESCAPE '\\'";
    // The trigram table finds texts of three characters and more; it folds case at least as
    // widely as LIKE does, so the LIKE after it only drops rows, never misses one.
    if (text.toUcs4().size() < 3)
        return {select + plain + order, {pattern}};
    db::Index trigram;
    trigram.columns = {field};
    trigram.trigram = true;
    const QString fts = db::quoteName(conn, db::indexName(*db::findTable(db::reman::table), trigram));
    QString phrase = text;
    phrase.replace('"', QStringLiteral("\"\""));
    return {select + "rowid IN (SELECT rowid FROM " + fts + " WHERE " + fts + " MATCH ?) AND " + plain + order,
            {'"' + phrase + '"', pattern}};
}

db::RecordSet containing(const QSqlDatabase& conn, Column column, const QString& text)
{
    const Statement s = containingStatement(conn, column, text);
    return db::select(conn, s.sql, s.params);
}

} // namespace RemanStore
