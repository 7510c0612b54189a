#include "DistinctValues.h"

#include "db/Sql.h"

namespace DistinctValues {

QStringList statements(const QSqlDatabase& conn, const QString& table, const QString& column, Compare compare)
{
    const QString t = db::quoteName(conn, table);
    const bool pg = db::backendOf(conn) == db::Backend::PostgreSQL;
    // The column of a row of the table named by alias, as compared.
    const auto value = [&](const QString& alias) {
        const QString c = alias + '.' + db::quoteName(conn, column);
        if (compare == Compare::AsColumn)
            return c;
        return pg ? "CAST(" + c + " AS text)" : c + " COLLATE BINARY";
    };
    const QString nulls = "SELECT count(*) FROM (SELECT 1 FROM " + t + " WHERE " + db::quoteName(conn, column) + " IS NULL LIMIT 1) x";
    if (compare == Compare::Many) {
        const QString c = db::quoteName(conn, column);
        if (!pg)
            return {"SELECT DISTINCT " + c + " FROM " + t + " WHERE " + c + " IS NOT NULL ORDER BY " + c, nulls};
        const QString folded = "lower(CAST(" + c + " AS text))";
        return {"SELECT DISTINCT ON (" + folded + ") " + c + " FROM " + t + " WHERE " + c + " IS NOT NULL ORDER BY " + folded,
                nulls};
    }
    const QString c = value("f"), p = value("p");
    return {"WITH RECURSIVE m(v, n) AS (SELECT (SELECT " + c + " FROM " + t + " f WHERE " + c + " IS NOT NULL ORDER BY " + c
                + " LIMIT 1), 1 UNION ALL SELECT (SELECT " + p + " FROM " + t + " p WHERE " + p + " > m.v ORDER BY " + p
                + " LIMIT 1), n + 1 FROM m WHERE m.v IS NOT NULL) SELECT v FROM m WHERE v IS NOT NULL ORDER BY n",
            nulls};
}

db::RecordSet read(const QSqlDatabase& conn, const QString& table, const QString& column, Compare compare)
{
    const QStringList sql = statements(conn, table, column, compare);
    const db::RecordSet found = db::select(conn, sql[0]);
    QVector<QVariantList> rows;
    if (db::scalar(conn, sql[1]).toInt() > 0)
        rows << QVariantList{QVariant()};
    for (int r = 0; r < found.rowCount(); ++r)
        rows << found.row(r);
    return db::RecordSet({column}, rows);
}

} // namespace DistinctValues
