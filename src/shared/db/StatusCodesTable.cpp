/*
 * Builds the schema of the status code table: a text name column, a small integer code column with
 * a unique index, and fixed rows that pair each name with its code.
 */
#include "StatusCodesTable.h"

namespace db {

Table statusCodesTable()
{
    using namespace statuscodes;
    Table t;
    t.name = table;
    t.columns = {
        {QuoteStatus, ColumnType::Text, 50, false, {}},
        {StatusCode, ColumnType::SmallInt, 0, true, {}},
    };
    t.indexes = {{{StatusCode}, true}};
    const std::pair<int, const char*> names[] = {
        {0, "Open Proposals"},
        {1, "Authorized Proposals"},
        {2, "Sold Replacement"},
        {3, "Lease Agreement"},
        {4, "Truck Removed from service"},
        {5, "Customer serviced truck"},
        {6, "Competitor serviced ( Lower $ )"},
        {7, "Competitor serviced ( Closer )"},
        {8, "Competitor serviced ( Brand Dealer )"},
        {9, "Competitor Sold Replacement"},
        {10, "Competitor sold Lease"},
        {32, "Parts Unavailable"},
    };
    // Each row's text is the name, " - " and the code padded to three digits, so code 6 gives "...
    // - 006" and code 32 gives "... - 032"; the code itself follows as the second value.
    for (const auto& [code, name] : names)
        t.fixedRows.push_back({QString::fromLatin1(name) + " - " + QString::number(code).rightJustified(3, '0'), code});
    return t;
}

} // namespace db
