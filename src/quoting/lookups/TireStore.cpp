#include "TireStore.h"

#include "DistinctValues.h"
#include "db/Sql.h"
#include "db/TireDataTable.h"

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

db::RecordSet codes(const QSqlDatabase& conn)
{
    return db::select(conn, db::sqlText(conn, "SELECT {Code}, {Desc} FROM {TireCode}"));
}

} // namespace TireStore
