#include "VktChartTable.h"

namespace db {

Table vktChartTable()
{
    using namespace vktchart;
    Table t;
    t.name = table;
    t.columns = {
        {MFR, ColumnType::Text, 0, false, {}},
        {Model, ColumnType::Text, 0, false, {}},
        {VktCode, ColumnType::Integer, 0, false, {}},
        {Series, ColumnType::Text, 0, false, {}},
        {Type, ColumnType::Text, 0, false, {}},
        {Kit_No, ColumnType::Text, 0, false, {}},
        {Comments, ColumnType::Text, 0, false, {}},
    };
    // The kit lookups pick kits by brand, model range and kit type, scrambled texts compared as
    // stored, and by kit number compared as a number.
    t.indexes = {{{MFR, Model, VktCode}, false, true}, {{"ltrim({" + Kit_No + "}, '0')"}, false}};
    return t;
}

} // namespace db
