#include "PriceOEMTable.h"

namespace db {

Table priceOEMTable()
{
    using namespace priceoem;
    Table t;
    t.name = table;
    t.columns = {
        {Mfr, ColumnType::Text},
        {PartNo, ColumnType::Text},
        {Price, ColumnType::Real},
        {Description, ColumnType::Text},
    };
    return t;
}

} // namespace db
