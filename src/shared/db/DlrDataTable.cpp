/*
 * Builds the DLRDATA description: the address and text columns, then four kinds of rate for each
 * of zones 1 to 4, then three PM times. The zone helpers defined here make the rate column names.
 */
#include "DlrDataTable.h"

namespace db {

namespace dlrdata {
// Appends the zone number only above 1: zone 1 gives "ServRate" and zone 3 gives "ServRate3". Zero
// or a negative zone also gives the bare name.
static QString zoned(const char* base, int zone)
{
    return QString::fromLatin1(base) + (zone > 1 ? QString::number(zone) : QString());
}
QString ServRate(int zone) { return zoned("ServRate", zone); }
QString TrvlRate(int zone) { return zoned("TrvlRate", zone); }
QString TransRate(int zone) { return zoned("TransRate", zone); }
QString PMRate(int zone) { return zoned("PMRate", zone); }
} // namespace dlrdata

Table dlrDataTable()
{
    using namespace dlrdata;
    Table t;
    t.name = table;
    t.key = ID;
    t.concurTs = true;
    // After these fixed columns the loop adds sixteen rate columns, kind by kind: ServRate through
    // ServRate4, then TrvlRate and so on. "rate == PMRate" compares function pointers, so only the
    // PMRate columns get size 0 and the others get 6.
    t.columns = {
        {ID, ColumnType::AutoKey},
        {DEALERSHIP_NAME, ColumnType::Text, 100},
        {Address, ColumnType::Text, 100},
        {CITY, ColumnType::Text, 30},
        {State, ColumnType::Text, 6},
        {ZIP, ColumnType::Text, 10},
        {PHONE, ColumnType::Text, 16},
        {FAX, ColumnType::Text, 16},
        {REP, ColumnType::Text, 100},
        {Title, ColumnType::Text, 100},
        {OPENING_TEXT, ColumnType::Memo, 8000},
        {CLOSING_LINE, ColumnType::Text, 40},
        {LAST_TEXT, ColumnType::Memo, 8000},
        {MARK_UP_FACTOR, ColumnType::Real, 8},
    };
    // The planned-maintenance rates and times have no typing width.
    for (const auto& rate : {ServRate, TrvlRate, TransRate, PMRate})
        for (int zone = 1; zone <= 4; ++zone)
            t.columns.push_back({rate(zone), ColumnType::Real, rate == PMRate ? 0 : 6});
    // The three PM times come after all the rates, as Real columns with no size.
    t.columns.push_back({BasicPMTime, ColumnType::Real});
    t.columns.push_back({PlusPMTime, ColumnType::Real});
    t.columns.push_back({CompPMTime, ColumnType::Real});
    return t;
}

} // namespace db
