#include "OemPriceStore.h"

#include "db/PriceOEMTable.h"
#include "db/Sql.h"

namespace OemPriceStore {

QStringList makersStatements(const QSqlDatabase& conn)
{
    // From the maker index, one step per maker: each the next larger than the one before, so
    // that makers differing only in letter case are one, as the column compares them.
    return {db::sqlText(conn, "WITH RECURSIVE m({Mfr}, n) AS ("
                              "SELECT (SELECT {Mfr} FROM {PriceOEM} WHERE {Mfr} IS NOT NULL ORDER BY {Mfr} LIMIT 1), 1 "
                              "UNION ALL SELECT (SELECT p.{Mfr} FROM {PriceOEM} p WHERE p.{Mfr} > m.{Mfr} ORDER BY p.{Mfr} LIMIT 1), "
                              "n + 1 FROM m WHERE m.{Mfr} IS NOT NULL) "
                              "SELECT {Mfr} FROM m WHERE {Mfr} IS NOT NULL ORDER BY n"),
            db::sqlText(conn, "SELECT count(*) FROM (SELECT 1 FROM {PriceOEM} WHERE {Mfr} IS NULL LIMIT 1) x")};
}

db::RecordSet makers(const QSqlDatabase& conn)
{
    const QStringList statements = makersStatements(conn);
    db::RecordSet rs = db::select(conn, statements[0]);
    // A price without maker gives one empty entry, first as the ascending order of makers puts it.
    if (db::scalar(conn, statements[1]).toInt() == 0)
        return rs;
    QVector<QVariantList> rows{{QVariant()}};
    for (int r = 0; r < rs.rowCount(); ++r)
        rows << rs.row(r);
    return db::RecordSet({db::priceoem::Mfr}, rows);
}

db::RecordSet loadDate(const QSqlDatabase& conn)
{
    return db::select(conn, db::sqlText(conn, "SELECT {Date} FROM {TempData}"));
}

db::RecordSet price(const QSqlDatabase& conn, const QString& maker, const QString& part)
{
    QVariantList params{maker};
    const QString partTest = db::keyEquals(conn, db::priceoem::PartNo, part, params);
    return db::select(conn, db::sqlText(conn, "SELECT {Price}, {Description} FROM {PriceOEM} WHERE {Mfr} = ? AND ") + partTest,
                      params);
}

} // namespace OemPriceStore
