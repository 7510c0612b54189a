#include "DistinctValues.h"

#include "db/Sql.h"

namespace DistinctValues {

QStringList statements(const QSqlDatabase& conn, const QString& table, const QString& column)
{
    const QString t = db::quoteName(conn, table);
    const QString c = db::quoteName(conn, column);
    return {"WITH RECURSIVE m(v, n) AS (SELECT (SELECT " + c + " FROM " + t + " WHERE " + c + " IS NOT NULL ORDER BY " + c
                + " LIMIT 1), 1 UNION ALL SELECT (SELECT p." + c + " FROM " + t + " p WHERE p." + c + " > m.v ORDER BY p." + c
                + " LIMIT 1), n + 1 FROM m WHERE m.v IS NOT NULL) SELECT v FROM m WHERE v IS NOT NULL ORDER BY n",
            "SELECT count(*) FROM (SELECT 1 FROM " + t + " WHERE " + c + " IS NULL LIMIT 1) x"};
}

db::RecordSet read(const QSqlDatabase& conn, const QString& table, const QString& column)
{
    const QStringList sql = statements(conn, table, column);
    const db::RecordSet found = db::select(conn, sql[0]);
    QVector<QVariantList> rows;
    if (db::scalar(conn, sql[1]).toInt() > 0)
        rows << QVariantList{QVariant()};
    for (int r = 0; r < found.rowCount(); ++r)
        rows << found.row(r);
    return db::RecordSet({column}, rows);
}

} // namespace DistinctValues
