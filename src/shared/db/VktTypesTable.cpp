#include "VktTypesTable.h"

namespace db {

Table vktTypesTable()
{
    using namespace vkttypes;
    Table t;
    t.name = table;
    t.columns = {
        {VktCode, ColumnType::Integer, 0, false, {}},
        {VktType, ColumnType::Text, 0, false, {}},
    };
    // Kit types are found by code and by their scrambled name, compared as stored.
    t.indexes = {{{VktCode}, false}, {{VktType}, false, true}};
    return t;
}

} // namespace db
