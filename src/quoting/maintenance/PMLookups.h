#pragma once
#include "db/RecordSet.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

// The reference lists the planned-maintenance windows read: brands, part types, fluids, fluid
// capacities, series codes and the maker's service kits.
namespace PMLookups {

// MakeCode and BrandName of every brand with a code, by code.
db::RecordSet makeCodes(const QSqlDatabase& conn);
// BrandName of every brand with a code but the dealer's own, by name.
db::RecordSet brandNames(const QSqlDatabase& conn);
// The code of the brand of that name; invalid when there is none.
QVariant makeCodeOf(const QSqlDatabase& conn, const QString& brandName);
// Type Code and Type Desc of every part type.
db::RecordSet partTypes(const QSqlDatabase& conn);
// PartNo and Description of every fluid.
db::RecordSet fluids(const QSqlDatabase& conn);
// The description of the fluid of that part number; none when there is no such fluid.
std::optional<QString> fluidDescription(const QSqlDatabase& conn, const QString& partNo);
// Fluid, Qty and Measure of the series' capacities.
db::RecordSet capacities(const QSqlDatabase& conn, const QString& series);
// ModelDesignation and PMcode of the maker's series codes, by model.
db::RecordSet seriesCodes(const QSqlDatabase& conn, const QString& makeCode);
// The maker's kit rows for a series, fuel and ignition, every column.
db::RecordSet kits(const QSqlDatabase& conn, const QString& series, qint16 fuel, qint16 ignition);

} // namespace PMLookups
