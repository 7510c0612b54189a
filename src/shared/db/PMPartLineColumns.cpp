/*
 * Lists the six part-line columns, with names from custpmdata. PMtype and PartType take size 1;
 * Mfr, PartNo and Description take the pmpartline sizes 3, 16 and 50.
 */
#include "PMPartLineColumns.h"
#include "CustPMdataTable.h"

namespace db {

std::vector<Column> pmPartLineColumns()
{
    using namespace custpmdata;
    using namespace pmpartline;
    return {
        {PMtype, ColumnType::Text, 1, false, {}},
        {Mfr, ColumnType::Text, MfrSize, false, {}},
        {PartNo, ColumnType::Text, PartNoSize, false, {}},
        {Description, ColumnType::Text, DescriptionSize, false, {}},
        {PartType, ColumnType::Text, 1, false, {}},
        {Qty, ColumnType::Real, 0, false, {}},
    };
}

} // namespace db
