#include "VktChartTable.h"

namespace db {

Table vktChartTable()
{
    using namespace vktchart;
    Table t;
    t.name = table;
    t.columns = {
        {MFR, ColumnType::Text},
        {Model, ColumnType::Text},
        {VktCode, ColumnType::Integer},
        {Series, ColumnType::Text},
        {Type, ColumnType::Text},
        {Kit_No, ColumnType::Text},
        {Comments, ColumnType::Text},
    };
    return t;
}

} // namespace db
