/*
 * Reads the fork table for the fork lookup, using the inch or the metric size column as the metric
 * flag chooses. A caller goes from sizes, to the lengths of a size, to the forks of a size and
 * length.
 */
#include "ForkStore.h"

#include "db/ForkdataTable.h"
#include "db/Sql.h"

namespace ForkStore {

db::RecordSet sizes(const QSqlDatabase& conn, bool metric)
{
    // Metric sizes are ordered by their inch sizes first, so the metric list comes in the same
    // order as the inch list.
    return db::select(conn, db::sqlText(conn, metric ? "SELECT DISTINCT {Size Metric}, {Size Inches} FROM {Forkdata} ORDER BY {Size Inches}, {Size Metric}"
                                                     : "SELECT DISTINCT {Size Inches} FROM {Forkdata} ORDER BY {Size Inches}"));
}

db::RecordSet lengths(const QSqlDatabase& conn, bool metric, const QString& size)
{
    return db::select(conn,
                      db::sqlText(conn, metric ? "SELECT DISTINCT {Length} FROM {Forkdata} WHERE {Size Metric} = ? ORDER BY {Length}"
                                               : "SELECT DISTINCT {Length} FROM {Forkdata} WHERE {Size Inches} = ? ORDER BY {Length}"),
                      {size});
}

db::RecordSet forks(const QSqlDatabase& conn, bool metric, const QString& size, double length, const QString& priceColumn)
{
    namespace f = db::forkdata;
    // The size column and the price column the caller names are put into the text as quoted names,
    // not bound. Only the size and the length are parameters.
    const QString sizeColumn = db::quoteName(conn, metric ? f::Size_Metric : f::Size_Inches);
    return db::select(conn,
                      db::sqlText(conn, "SELECT {Part No}, {Cat}, {Taper}, {Type}, {Class}, {Capacity}, {Tip No}, {OD}, {ID}, "
                                        "{Inset/Offset}, {Shaft Ht}, ")
                          + db::quoteName(conn, priceColumn) + db::sqlText(conn, " FROM {Forkdata} WHERE ") + sizeColumn
                          + db::sqlText(conn, " = ? AND {Length} = ? ORDER BY {Part No}"),
                      {size, length});
}

} // namespace ForkStore
