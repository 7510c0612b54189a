/*
 * Builds the schema description of the per-truck PM summary table: the fixed truck and quote
 * columns first, then four columns for each of the three service levels, then the labour rate
 * last. It adds non-unique indexes on serial number and customer.
 */
#include "CustPMsummaryTable.h"

namespace db {

Table custPMsummaryTable()
{
    using namespace custpmsummary;
    Table t;
    t.name = table;
    t.columns = {
        {QuoteNo, ColumnType::Text, 0, false, {}},
        {CustID, ColumnType::Integer, 0, false, {}},
        {TruckID, ColumnType::Text, 0, false, {}},
        {TruckBrand, ColumnType::Text, 0, false, {}},
        {TruckModel, ColumnType::Text, 0, false, {}},
        {TruckSN, ColumnType::Text, 0, false, {}},
        {RepID, ColumnType::SmallInt, 0, false, {}},
        {CreationTime, ColumnType::DateTime, 0, false, {}},
    };
    // Each level's name, such as "BjobPartsCost", is cut to its first four characters, "Bjob". The
    // four suffixes then rebuild that level's column names, so the names match the constants in
    // the header.
    for (const QString& level : {BjobPartsCost, CjobPartsCost, DjobPartsCost}) {
        const QString job = level.left(4);
        t.columns.push_back({job + "PartsCost", ColumnType::Real, 0, false, {}});
        t.columns.push_back({job + "FluidsCost", ColumnType::Real, 0, false, {}});
        t.columns.push_back({job + "LaborTime", ColumnType::Real, 0, false, {}});
        t.columns.push_back({job + "Qty", ColumnType::SmallInt, 0, false, {}});
    }
    t.columns.push_back({PMLaborRate, ColumnType::Real, 0, false, {}});
    t.indexes = {{{TruckSN}, false}, {{CustID}, false}};
    return t;
}

} // namespace db
