#include "PMCapTable.h"

namespace db {

Table pmCapTable()
{
    using namespace pmcap;
    Table t;
    t.name = table;
    t.columns = {
        {Model, ColumnType::Text, 0, false, {}},
        {Series, ColumnType::Text, 0, false, {}},
        {Fluid, ColumnType::Text, 0, false, {}},
        {Qty, ColumnType::Real, 0, false, {}},
        {Measure, ColumnType::Text, 0, false, {}},
    };
    // The fluid capacity lookup's models and a model's capacities in their order.
    t.indexes = {{{Model, Series, Fluid, Qty, Measure}, false}, {{Model}, false, false, false, true}};
    return t;
}

} // namespace db
