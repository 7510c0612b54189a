#include "PMJobTemplateTable.h"

namespace db {

Table pmJobTemplateTable()
{
    using namespace pmjobtemplate;
    Table t;
    t.name = table;
    t.columns = {
        {PMType, ColumnType::Text},
        {Mfr, ColumnType::Text},
        {PartNo, ColumnType::Text},
        {Description, ColumnType::Text},
        {PartType, ColumnType::Text},
        {Qty, ColumnType::Real},
    };
    return t;
}

} // namespace db
