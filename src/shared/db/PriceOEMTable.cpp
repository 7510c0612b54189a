#include "PriceOEMTable.h"

namespace db {

Table priceOEMTable()
{
    using namespace priceoem;
    Table t;
    t.name = table;
    t.columns = {
        {Mfr, ColumnType::Text, 0, false, {}},
        {PartNo, ColumnType::Text, 0, false, {}},
        {Price, ColumnType::Real, 0, false, {}},
        {Description, ColumnType::Text, 0, false, {}},
    };
    return t;
}

} // namespace db
