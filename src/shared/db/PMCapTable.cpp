#include "PMCapTable.h"

namespace db {

Table pmCapTable()
{
    using namespace pmcap;
    Table t;
    t.name = table;
    t.columns = {
        {Model, ColumnType::Text},
        {Series, ColumnType::Text},
        {Fluid, ColumnType::Text},
        {Qty, ColumnType::Real},
        {Measure, ColumnType::Text},
    };
    return t;
}

} // namespace db
