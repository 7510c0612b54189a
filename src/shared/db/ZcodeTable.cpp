#include "ZcodeTable.h"

namespace db {

Table zcodeTable()
{
    using namespace zcode;
    Table t;
    t.name = table;
    t.columns = {
        {OEM, ColumnType::Text},
        {ModelDesignation, ColumnType::Text},
        {PMcode, ColumnType::Text},
    };
    return t;
}

} // namespace db
