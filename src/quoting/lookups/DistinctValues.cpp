#include "DistinctValues.h"

#include "db/Sql.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>

namespace DistinctValues {

namespace {

// The place of a row that holds a whole list, as a JSON array of its values in order.
constexpr int kWholeList = -2;

} // namespace

// Each row of the statement: the list's number, its place in the list, the value. The places
// order each list, so the statement sorts nothing; a list read in one pass gives its empty entry
// where the index keeps it (last on PostgreSQL), read() puts it first. On PostgreSQL such a list
// comes as one row: the driver takes longer to hand over thousands of rows than the server takes
// to find them.
QString statement(const QSqlDatabase& conn, const QString& table, const QList<List>& lists)
{
    const QString t = db::quoteName(conn, table);
    const bool pg = db::backendOf(conn) == db::Backend::PostgreSQL;
    QStringList steps, rows;
    for (int i = 0; i < lists.size(); ++i) {
        const QString c = db::quoteName(conn, lists[i].column);
        const QString list = QString::number(i);
        if (lists[i].compare == Compare::Many) {
            if (pg) {
                const QString folded = "lower(CAST(" + c + " AS text))";
                rows << "SELECT " + list + ", " + QString::number(kWholeList) + ", CAST(json_agg(v ORDER BY k) AS text) FROM (SELECT DISTINCT ON ("
                            + folded + ") " + c + " AS v, " + folded + " AS k FROM " + t + " ORDER BY " + folded + ") d" + list;
            } else {
                rows << "SELECT " + list + ", row_number() OVER (ORDER BY v), v FROM (SELECT DISTINCT " + c + " AS v FROM " + t
                            + ") d" + list;
            }
            continue;
        }
        // The column of a row of the table named by alias, as compared.
        const auto value = [&](const QString& alias) {
            const QString v = alias + list + '.' + c;
            if (lists[i].compare == Compare::AsColumn)
                return v;
            return pg ? "CAST(" + v + " AS text)" : v + " COLLATE BINARY";
        };
        const QString f = value("f"), p = value("p"), m = "m" + list;
        steps << m + "(v, n) AS (SELECT (SELECT " + f + " FROM " + t + " f" + list + " WHERE " + f + " IS NOT NULL ORDER BY " + f
                     + " LIMIT 1), 1 UNION ALL SELECT (SELECT " + p + " FROM " + t + " p" + list + " WHERE " + p + " > " + m
                     + ".v ORDER BY " + p + " LIMIT 1), n + 1 FROM " + m + " WHERE " + m + ".v IS NOT NULL)";
        rows << "SELECT " + list + ", 0, NULL WHERE EXISTS (SELECT 1 FROM " + t + " WHERE " + c + " IS NULL)"
             << "SELECT " + list + ", n, v FROM " + m + " WHERE v IS NOT NULL";
    }
    return (steps.isEmpty() ? QString() : "WITH RECURSIVE " + steps.join(", ") + ' ') + rows.join(" UNION ALL ");
}

QList<db::RecordSet> read(const QSqlDatabase& conn, const QString& table, const QList<List>& lists)
{
    struct Entry
    {
        qint64 place;
        QVariant value;
    };
    QList<QList<Entry>> entries(lists.size());
    const db::RecordSet found = db::select(conn, statement(conn, table, lists));
    for (int r = 0; r < found.rowCount(); ++r) {
        const QVariantList row = found.row(r);
        QList<Entry>& list = entries[row.value(0).toInt()];
        const qint64 place = row.value(1).toLongLong();
        const QVariant v = row.value(2);
        // An empty entry stands before every value.
        if (place != kWholeList) {
            list.append({v.isNull() ? -1 : place, v.isNull() ? QVariant() : v});
            continue;
        }
        // Null: a table without rows.
        const QJsonArray values = QJsonDocument::fromJson(v.toString().toUtf8()).array();
        list.reserve(list.size() + values.size());
        for (qsizetype i = 0; i < values.size(); ++i)
            list.append({values[i].isNull() ? -1 : i, values[i].isNull() ? QVariant() : QVariant(values[i].toString())});
    }
    QList<db::RecordSet> out;
    for (int i = 0; i < lists.size(); ++i) {
        std::sort(entries[i].begin(), entries[i].end(), [](const Entry& a, const Entry& b) { return a.place < b.place; });
        QVector<QVariantList> rows;
        rows.reserve(entries[i].size());
        for (const Entry& e : entries[i])
            rows << QVariantList{e.value};
        out << db::RecordSet({lists[i].column}, rows);
    }
    return out;
}

db::RecordSet read(const QSqlDatabase& conn, const QString& table, const QString& column, Compare compare)
{
    return read(conn, table, QList<List>{{column, compare}}).constFirst();
}

QStringList statements(const QSqlDatabase& conn, const QString& table, const QString& column, Compare compare)
{
    return {statement(conn, table, {{column, compare}})};
}

} // namespace DistinctValues
