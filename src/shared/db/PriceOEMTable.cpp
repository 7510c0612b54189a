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
    // The price lookup finds one part by maker and part number among hundreds of thousands.
    t.indexes = {{{Mfr, PartNo}, false}};
    return t;
}

} // namespace db
