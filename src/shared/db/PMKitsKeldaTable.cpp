/*
 * Builds the schema of PM_Kits: a key column, the make, model and series, the engine and option
 * codes, and the B, C and D service kits, with no key or index set.
 */
#include "PMKitsKeldaTable.h"

namespace db {

Table pmKitsKeldaTable()
{
    using namespace pm_kits;
    Table t;
    t.name = table;
    // PM_Key is a plain Integer, not an AutoKey. The names S/N_Break and Trans_Code differ in case
    // from the PMKits ones.
    t.columns = {
        {PM_Key, ColumnType::Integer, 0, false, {}},
        {Make_code, ColumnType::Text, 0, false, {}},
        {Model, ColumnType::Text, 0, false, {}},
        {Series, ColumnType::Text, 0, false, {}},
        {Engine, ColumnType::Text, 0, false, {}},
        {Fuel_Type, ColumnType::SmallInt, 0, false, {}},
        {Ignition, ColumnType::SmallInt, 0, false, {}},
        {Trans_Code, ColumnType::Text, 0, false, {}},
        {S_N_Break, ColumnType::Text, 0, false, {}},
        {Other, ColumnType::Text, 0, false, {}},
        {B_Service, ColumnType::Text, 0, false, {}},
        {C_Service, ColumnType::Text, 0, false, {}},
        {D_Service, ColumnType::Text, 0, false, {}},
    };
    return t;
}

} // namespace db
