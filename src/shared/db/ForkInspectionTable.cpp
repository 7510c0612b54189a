/*
 * Builds the ForkInspection description: the truck and fork columns, ten SmallInt right and left
 * checks, four Real thickness measures, then the automatic key. It adds a non-unique index on
 * SerialNumber.
 */
#include "ForkInspectionTable.h"

namespace db {

Table forkInspectionTable()
{
    using namespace forkinspection;
    Table t;
    t.name = table;
    t.columns = {
        {CustNo, ColumnType::Text, 0, false, {}},
        {UnitNo, ColumnType::Text, 0, false, {}},
        {Brand, ColumnType::Text, 0, false, {}},
        {Model, ColumnType::Text, 0, false, {}},
        {SerialNumber, ColumnType::Text, 0, false, {}},
        {Capacity, ColumnType::Real, 0, false, {}},
        {ForkSize, ColumnType::Text, 0, false, {}},
        {MountType, ColumnType::Text, 0, false, {}},
        {BladeTaper, ColumnType::Text, 0, false, {}},
    };
    // Each check lists its right side before its left, and this list's order is the columns'
    // order.
    for (const QString& check : {AngleRight, AngleLeft, CrackRight, CrackLeft, ShankRight, ShankLeft, TipRight, TipLeft,
                                 LockRight, LockLeft})
        t.columns.push_back({check, ColumnType::SmallInt, 0, false, {}});
    for (const QString& thickness : {OriginalRight, OriginalLeft, MeasuredRight, MeasuredLeft})
        t.columns.push_back({thickness, ColumnType::Real, 0, false, {}});
    t.columns.push_back({ForkInspectionID, ColumnType::AutoKey, 0, true, {}});
    t.key = ForkInspectionID;
    // Not unique, so one serial number can match more than one inspection row.
    t.indexes = {{{SerialNumber}, false}};
    return t;
}

} // namespace db
