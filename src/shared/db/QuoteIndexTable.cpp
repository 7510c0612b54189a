#include "QuoteIndexTable.h"

namespace db {

Table quoteIndexTable()
{
    using namespace quoteindex;
    Table t;
    t.name = table;
    t.key = XwQuoteID;
    t.concurTs = true;
    // The proposal exchange files are written in this column order and read back by place:
    // [Quote #] must stay second and CustName eighth.
    t.columns = {
        {ACCOUNT, ColumnType::Text, 22, false, {}},
        {Quote, ColumnType::Text, 15, false, {}},
        {QuoteDate, ColumnType::DateTime, 0, false, {}},
        {ContactDate, ColumnType::DateTime, 0, false, {}},
        {ContactType, ColumnType::SmallInt, 0, false, {}},
        {Status, ColumnType::SmallInt, 0, false, 0},
        {XwQuoteID, ColumnType::AutoKey, 0, false, {}},
        {CustName, ColumnType::Text, 40, false, {}},
        {TruckSn, ColumnType::Text, 20, false, {}},
        {TransChrg, ColumnType::Real, 0, false, {}},
        {TravelChrg, ColumnType::Real, 0, false, {}},
        {Parts, ColumnType::Real, 0, false, {}},
        {Labor, ColumnType::Real, 0, false, {}},
        {ServZone, ColumnType::SmallInt, 0, false, {}},
    };
    // The start window counts old open proposals and today's follow-ups; the proposals report
    // reads them by status, date and number, its first page without sorting the rest; the
    // calendar reads by contact date; saving, recall and the exchange find a proposal by its
    // number; the status graph sums the amounts per status from the index alone; a status's
    // proposals are listed by number, their first screenful without sorting the rest.
    t.indexes = {
        {{Status, QuoteDate, Quote}, false},
        {{Status, Quote, XwQuoteID}, false},
        {{Status, Parts, Labor, TravelChrg, TransChrg}, false},
        {{Status, ContactDate}, false},
        {{ContactDate}, false},
        {{Quote}, false},
        {{ACCOUNT}, false},
    };
    return t;
}

} // namespace db
