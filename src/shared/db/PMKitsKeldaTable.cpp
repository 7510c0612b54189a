#include "PMKitsKeldaTable.h"

namespace db {

Table pmKitsKeldaTable()
{
    using namespace pm_kits;
    Table t;
    t.name = table;
    t.columns = {
        {PM_Key, ColumnType::Integer},
        {Make_code, ColumnType::Text},
        {Model, ColumnType::Text},
        {Series, ColumnType::Text},
        {Engine, ColumnType::Text},
        {Fuel_Type, ColumnType::SmallInt},
        {Ignition, ColumnType::SmallInt},
        {Trans_Code, ColumnType::Text},
        {S_N_Break, ColumnType::Text},
        {Other, ColumnType::Text},
        {B_Service, ColumnType::Text},
        {C_Service, ColumnType::Text},
        {D_Service, ColumnType::Text},
    };
    return t;
}

} // namespace db
