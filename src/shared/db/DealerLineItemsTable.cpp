/*
 * Builds the DealerLineItems description: four item columns, then the automatic key last, with
 * concurTs set and no index.
 */
#include "DealerLineItemsTable.h"

namespace db {

Table dealerLineItemsTable()
{
    using namespace dealerlineitems;
    Table t;
    t.name = table;
    t.key = DealerLineItemID;
    t.concurTs = true;
    t.columns = {
        {Mfr, ColumnType::Text, 3, false, {}},
        {PartNum, ColumnType::Text, 30, false, {}},
        {Descrip, ColumnType::Text, 50, false, {}},
        {Price, ColumnType::Real, 0, false, {}},
        {DealerLineItemID, ColumnType::AutoKey, 0, false, {}},
    };
    return t;
}

} // namespace db
