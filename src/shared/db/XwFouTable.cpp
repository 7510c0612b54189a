#include "XwFouTable.h"

namespace db {

Table xwFouTable()
{
    using namespace xwfou;
    Table t;
    t.name = table;
    t.columns = {
        {Job_Code, ColumnType::Text},
        {Description, ColumnType::Text},
    };
    return t;
}

} // namespace db
