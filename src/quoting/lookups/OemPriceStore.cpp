/*
 * Runs the OEM price lookup's queries: the makers through DistinctValues over the maker column,
 * the load date from TempData, and the price and description of one maker's part.
 */
#include "OemPriceStore.h"

#include "DistinctValues.h"
#include "db/PriceOEMTable.h"
#include "db/Sql.h"

namespace OemPriceStore {

QStringList makersStatements(const QSqlDatabase& conn)
{
    return DistinctValues::statements(conn, db::priceoem::table, db::priceoem::Mfr);
}

db::RecordSet makers(const QSqlDatabase& conn)
{
    return DistinctValues::read(conn, db::priceoem::table, db::priceoem::Mfr);
}

db::RecordSet loadDate(const QSqlDatabase& conn)
{
    return db::select(conn, db::sqlText(conn, "SELECT {Date} FROM {TempData}"));
}

db::RecordSet price(const QSqlDatabase& conn, const QString& maker, const QString& part)
{
    QVariantList params{maker};
    // keyEquals appends the part's parameters after the maker, so the list matches the order of
    // the placeholders: the maker's "?" first, then those of the part test.
    const QString partTest = db::keyEquals(conn, db::priceoem::PartNo, part, params);
    return db::select(conn, db::sqlText(conn, "SELECT {Price}, {Description} FROM {PriceOEM} WHERE {Mfr} = ? AND ") + partTest,
                      params);
}

} // namespace OemPriceStore
