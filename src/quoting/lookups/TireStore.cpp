/*
 * Reads the tire lookup's cascade of choices: the types, then the sizes of a type, then the rims
 * of a type and size, and finally the tires of all three with the price column the caller names.
 * codeWords breaks a description into candidate code keys, and codes looks them up in TireCode.
 * Each key is read once, blank keys are also matched against NULL codes, and the rows come back in
 * the order they lie in the table.
 */
#include "TireStore.h"

#include "DistinctValues.h"
#include "db/Sql.h"
#include "db/TireCodeTable.h"
#include "db/TireDataTable.h"

#include <QSet>
#include <algorithm>

namespace TireStore {

db::RecordSet types(const QSqlDatabase& conn)
{
    return DistinctValues::read(conn, db::tiredata::table, db::tiredata::Type);
}

db::RecordSet sizes(const QSqlDatabase& conn, const QString& type)
{
    return db::select(conn, db::sqlText(conn, "SELECT DISTINCT {Size} FROM {TireData} WHERE {Type} = ? ORDER BY {Size}"), {type});
}

db::RecordSet rims(const QSqlDatabase& conn, const QString& type, const QString& size)
{
    return db::select(conn, db::sqlText(conn, "SELECT DISTINCT {Rim/Ply} FROM {TireData} WHERE {Type} = ? AND {Size} = ? ORDER BY {Rim/Ply}"),
                      {type, size});
}

db::RecordSet tires(const QSqlDatabase& conn, const QString& type, const QString& size, const QString& rim,
                    const QString& priceColumn)
{
    return db::select(conn,
                      db::sqlText(conn, "SELECT {PN}, {Desc}, ") + db::quoteName(conn, priceColumn)
                          + db::sqlText(conn, " FROM {TireData} WHERE {Type} = ? AND {Size} = ? AND {Rim/Ply} = ? ORDER BY {PN}"),
                      {type, size, rim});
}

QStringList codeWords(const QString& description)
{
    QStringList words;
    QString rest = description.trimmed();
    // For "R 16 X" each pass keeps the rest and its first word: "R 16 X", "R", then "16 X", "16",
    // and finally "X". trimmed() lets runs of blanks count as one.
    for (qsizetype blank = rest.indexOf(' '); blank >= 0; blank = rest.indexOf(' ')) {
        words << rest << rest.left(blank);
        rest = rest.mid(blank + 1).trimmed();
    }
    return words << rest;
}

db::RecordSet codes(const QSqlDatabase& conn, const QStringList& words)
{
    namespace c = db::tirecode;
    // Each key once: two words of one key would bring its rows twice.
    QStringList keys;
    QSet<QString> seen;
    bool blank = false;
    for (const QString& w : words) {
        QString key = w;
        // Trailing blanks are dropped before comparing; a word that was only blanks becomes an
        // empty key and also brings in the read of NULL codes. Keys equal after foldKey count
        // once.
        while (key.endsWith(' '))
            key.chop(1);
        blank = blank || key.isEmpty();
        if (!seen.contains(db::foldKey(key))) {
            seen.insert(db::foldKey(key));
            keys << key;
        }
    }
    // Where a row lies in the table: its rowid, on PostgreSQL its place in the heap.
    const bool pg = db::backendOf(conn) == db::Backend::PostgreSQL;
    // PostgreSQL gives ctid as the text "(page,item)", while other backends give a plain rowid
    // number.
    const QString at = pg ? QStringLiteral("ctid") : QStringLiteral("rowid");
    struct Found
    {
        qint64 page, item;
        QVariantList row;
    };
    QList<Found> found;
    auto read = [&](QSqlQuery q) {
        while (q.next()) {
            Found f{0, 0, {q.value(0), q.value(1)}};
            if (pg) {
                // "(page,item)"
                const QString place = q.value(2).toString();
                const qsizetype comma = place.indexOf(',');
                // For "(3,12)" the comma is at 3: page is mid(1, 2), giving "3", and item is
                // mid(4, 2), giving "12".
                f.page = place.mid(1, comma - 1).toLongLong();
                f.item = place.mid(comma + 1, place.size() - comma - 2).toLongLong();
            } else {
                f.item = q.value(2).toLongLong();
            }
            found << f;
        }
    };
    read(db::selectByKeys(conn, c::table, c::Code, {c::Code, c::Desc, at}, keys));
    if (blank)
        read(db::exec(conn, db::sqlText(conn, "SELECT {Code}, {Desc}, ") + at + db::sqlText(conn, " FROM {TireCode} WHERE {Code} IS NULL")));
    // Sorting on page and then item merges the keyed read and the NULL read into the table's own
    // order; with a rowid the page stays 0, so only the item decides.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.page != b.page ? a.page < b.page : a.item < b.item;
    });
    QVector<QVariantList> rows;
    rows.reserve(found.size());
    for (Found& f : found)
        rows << std::move(f.row);
    return db::RecordSet({c::Code, c::Desc}, rows);
}

} // namespace TireStore
