/*
 * Builds the DealerPMParts description: the automatic key first, then maker, part number,
 * description and price. It adds a non-unique index on PartNo and sets concurTs.
 */
#include "DealerPMPartsTable.h"

namespace db {

Table dealerPMPartsTable()
{
    using namespace dealerpmparts;
    Table t;
    t.name = table;
    t.key = DealerPMPartID;
    t.columns = {
        {DealerPMPartID, ColumnType::AutoKey, 0, false, {}},
        {MFR, ColumnType::Text, 3, false, {}},
        {PartNo, ColumnType::Text, 30, false, {}},
        {Descrip, ColumnType::Text, 50, false, {}},
        {Price, ColumnType::Real, 0, false, {}},
    };
    t.indexes = {{{PartNo}, false}};
    t.concurTs = true;
    return t;
}

} // namespace db
