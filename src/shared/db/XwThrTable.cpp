/*
 * Reuses the XwTWO schema under the XwTHR name, so any change to xwTwoTable() applies here too.
 */
#include "XwThrTable.h"

namespace db {

Table xwThrTable()
{
    Table t = xwTwoTable();
    t.name = xwthr::table;
    return t;
}

} // namespace db
