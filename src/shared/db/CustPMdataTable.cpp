/*
 * Describes CustPMdata as four identifying columns, then every column pmPartLineColumns() returns,
 * then Price. The pricing reads rows by position, so this order must stay.
 */
#include "CustPMdataTable.h"
#include "PMPartLineColumns.h"

namespace db {

Table custPMdataTable()
{
    using namespace custpmdata;
    Table t;
    t.name = table;
    t.columns = {
        {XwCustID, ColumnType::Integer, 0, false, {}},
        {TruckSN, ColumnType::Text, TruckSNSize, false, {}},
        {RepID, ColumnType::SmallInt, 0, false, {}},
        {CreationTime, ColumnType::DateTime, 0, false, {}},
    };
    for (const Column& c : pmPartLineColumns())
        t.columns.push_back(c);
    // Price is appended after the shared part-line columns so that it stays last.
    t.columns.push_back({Price, ColumnType::Real, 0, false, {}});
    t.indexes = {{{TruckSN}, false}, {{XwCustID, TruckSN}, false}};
    t.concurTs = true;
    return t;
}

} // namespace db
