#include "PMKitsTable.h"

namespace db {
namespace pmkits {
const QStringList& fluidNames()
{
    static const QStringList names = {"Eng Oil", "Chain Lubricant", "Hyd/Xmsn Oil", "Antifreeze",
                                      "Gear Lube", "Mast Grease", "Whl Brg Grease"};
    return names;
}
QString fluidPartNo(const QString& level, const QString& fluid) { return level + '_' + fluid + " Part No"; }
QString fluidQty(const QString& level, const QString& fluid) { return level + '_' + fluid + " Qty"; }
} // namespace pmkits

Table pmKitsTable()
{
    using namespace pmkits;
    Table t;
    t.name = table;
    t.columns = {
        {Series, ColumnType::Text},
        {Fuel_Type, ColumnType::SmallInt},
        {Ignition, ColumnType::SmallInt},
        {Other, ColumnType::Text},
        {S_N_break, ColumnType::Text},
        {Trans_code, ColumnType::Text},
        {Engine, ColumnType::Text},
        {B_Service, ColumnType::Text},
        {C_Service, ColumnType::Text},
        {D_Service, ColumnType::Text},
    };
    for (const char* level : {"B", "C", "D"})
        for (const QString& fluid : fluidNames()) {
            t.columns.push_back({fluidPartNo(QString::fromLatin1(level), fluid), ColumnType::Text});
            t.columns.push_back({fluidQty(QString::fromLatin1(level), fluid), ColumnType::Real});
        }
    return t;
}

} // namespace db
