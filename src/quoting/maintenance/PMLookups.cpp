/*
 * Runs the read-only lookups of the planned-maintenance windows: brands, part types, fluids,
 * capacities, series codes and kits. Each function issues one statement through db::sqlText and
 * keeps no state.
 */
#include "PMLookups.h"

#include "db/Sql.h"

namespace PMLookups {

db::RecordSet makeCodes(const QSqlDatabase& conn)
{
    // MakeCode > '' leaves out brands whose code is empty, and in SQL also those whose code is
    // null.
    return db::select(conn, db::sqlText(conn, "SELECT {MakeCode}, {BrandName} FROM {tblBrand} WHERE {MakeCode} > '' "
                                              "ORDER BY {MakeCode}"));
}

db::RecordSet brandNames(const QSqlDatabase& conn)
{
    // Also leaves out the 'DLR' code.
    return db::select(conn, db::sqlText(conn, "SELECT {BrandName} FROM {tblBrand} WHERE {MakeCode} > '' AND {MakeCode} <> 'DLR' "
                                              "ORDER BY {BrandName}"));
}

QVariant makeCodeOf(const QSqlDatabase& conn, const QString& brandName)
{
    return db::scalar(conn, db::sqlText(conn, "SELECT {MakeCode} FROM {tblBrand} WHERE {BrandName} = ?"), {brandName});
}

db::RecordSet partTypes(const QSqlDatabase& conn)
{
    return db::select(conn, db::sqlText(conn, "SELECT {Type Code}, {Type Desc} FROM {PartsType}"));
}

db::RecordSet fluids(const QSqlDatabase& conn)
{
    return db::select(conn, db::sqlText(conn, "SELECT {PartNo}, {Description} FROM {Fluids}"));
}

std::optional<QString> fluidDescription(const QSqlDatabase& conn, const QString& partNo)
{
    // firstValue gives an empty optional when no row matches; otherwise the first row's
    // description is returned as text.
    if (const auto v = db::firstValue(conn, db::sqlText(conn, "SELECT {Description} FROM {Fluids} WHERE {PartNo} = ?"),
                                      {partNo}))
        return v->toString();
    return std::nullopt;
}

db::RecordSet capacities(const QSqlDatabase& conn, const QString& series)
{
    return db::select(conn, db::sqlText(conn, "SELECT {Fluid}, {Qty}, {Measure} FROM {PMCAP} WHERE {Series} = ?"),
                      {series});
}

db::RecordSet seriesCodes(const QSqlDatabase& conn, const QString& makeCode)
{
    // Series codes are filtered by the maker's code in the OEM column.
    return db::select(conn,
                      db::sqlText(conn, "SELECT {ModelDesignation}, {PMcode} FROM {Zcode} WHERE {OEM} = ? "
                                        "ORDER BY {ModelDesignation}"),
                      {makeCode});
}

db::RecordSet kits(const QSqlDatabase& conn, const QString& series, qint16 fuel, qint16 ignition)
{
    // Series, fuel and ignition must all match, and the parameters follow the order of the
    // placeholders.
    return db::select(conn,
                      db::sqlText(conn, "SELECT * FROM {PMKits} WHERE {Series} = ? AND {Fuel_Type} = ? AND {Ignition} = ?"),
                      {series, fuel, ignition});
}

} // namespace PMLookups
