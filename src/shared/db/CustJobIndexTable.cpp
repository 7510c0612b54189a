#include "CustJobIndexTable.h"

namespace db {

Table custJobIndexTable()
{
    using namespace custjobindex;
    Table t;
    t.name = table;
    t.key = JobNum;
    t.concurTs = true;
    t.columns = {
        {JobNum, ColumnType::AutoKey, 0, false, {}},
        {JobDescrip, ColumnType::Text, 50, false, {}},
        {JobLongDesc, ColumnType::Memo, 0, false, {}},
    };
    // The library list is sorted by title.
    t.indexes = {{{JobDescrip}, false}};
    return t;
}

} // namespace db
