#include "QuotesTable.h"

namespace db {

Table quotesTable()
{
    using namespace quotes;
    Table t;
    t.name = table;
    // The proposal exchange files carry exactly these six columns, XwQuoteID first.
    t.columns = {
        {XwQuoteID, ColumnType::Integer, 0, true, {}},
        {LineItem, ColumnType::Integer, 0, true, {}},
        {PartNo, ColumnType::Text, 30, false, {}},
        {Description, ColumnType::Text, DescriptionSize, false, {}},
        {Qty, ColumnType::Real, 0, false, {}},
        {Price, ColumnType::Real, 0, false, {}},
    };
    t.indexes = {{{XwQuoteID, LineItem}, true}};
    return t;
}

} // namespace db
