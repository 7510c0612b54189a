/*
 * Builds the XwPlusReports schema: ten text columns of 80 or 255 characters, followed by the
 * auto-numbered ReportRowID.
 */
#include "XwPlusReportsTable.h"

namespace db {

Table xwPlusReportsTable()
{
    using namespace xwplusreports;
    Table t;
    t.name = table;
    // The key is the last column in the list, and Description is the only indexed column.
    t.key = ReportRowID;
    t.columns = {
        {Description, ColumnType::Text, 80, false, {}},
        {ReportName, ColumnType::Text, 255, false, {}},
        {DatabaseName, ColumnType::Text, 80, false, {}},
        {QueryName, ColumnType::Text, 80, false, {}},
        {CustomerFieldName, ColumnType::Text, 80, false, {}},
        {DateFieldName, ColumnType::Text, 80, false, {}},
        {AttachedTable1, ColumnType::Text, 80, false, {}},
        {SourceDB1, ColumnType::Text, 255, false, {}},
        {ReportSectionDesc, ColumnType::Text, 80, false, {}},
        {CrystalSectionID, ColumnType::Text, 80, false, {}},
        {ReportRowID, ColumnType::AutoKey, 0, false, {}},
    };
    t.indexes = {{{Description}, false}};
    return t;
}

} // namespace db
