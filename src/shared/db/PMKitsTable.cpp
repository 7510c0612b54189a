/*
 * Builds the PMKits schema: ten fixed columns for the series, the options and the three service
 * kits. After them come, for each level B, C and D, a part number and a quantity column per fluid.
 * The header declares the fluid list and both naming helpers, so other code can form the same
 * column names.
 */
#include "PMKitsTable.h"

namespace db {
namespace pmkits {
const QStringList& fluidNames()
{
    // Built once, on the first call. This order is the order of the fluid columns.
    static const QStringList names = {"Eng Oil", "Chain Lubricant", "Hyd/Xmsn Oil", "Antifreeze",
                                      "Gear Lube", "Mast Grease", "Whl Brg Grease"};
    return names;
}
// For example, level "C" and fluid "Gear Lube" give "C_Gear Lube Part No".
QString fluidPartNo(const QString& level, const QString& fluid) { return level + '_' + fluid + " Part No"; }
QString fluidQty(const QString& level, const QString& fluid) { return level + '_' + fluid + " Qty"; }
} // namespace pmkits

Table pmKitsTable()
{
    using namespace pmkits;
    Table t;
    t.name = table;
    t.columns = {
        {Series, ColumnType::Text, 0, false, {}},
        {Fuel_Type, ColumnType::SmallInt, 0, false, {}},
        {Ignition, ColumnType::SmallInt, 0, false, {}},
        {Other, ColumnType::Text, 0, false, {}},
        {S_N_break, ColumnType::Text, 0, false, {}},
        {Trans_code, ColumnType::Text, 0, false, {}},
        {Engine, ColumnType::Text, 0, false, {}},
        {B_Service, ColumnType::Text, 0, false, {}},
        {C_Service, ColumnType::Text, 0, false, {}},
        {D_Service, ColumnType::Text, 0, false, {}},
    };
    // Three levels, seven fluids and two columns each add 42 columns, 52 in all. Within a level,
    // each fluid's part number comes just before its quantity.
    for (const char* level : {"B", "C", "D"})
        for (const QString& fluid : fluidNames()) {
            t.columns.push_back({fluidPartNo(QString::fromLatin1(level), fluid), ColumnType::Text, 0, false, {}});
            t.columns.push_back({fluidQty(QString::fromLatin1(level), fluid), ColumnType::Real, 0, false, {}});
        }
    return t;
}

} // namespace db
