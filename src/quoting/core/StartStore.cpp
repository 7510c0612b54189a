/*
 * Reads the start window's figures: the TempData price row, the dealer rates and three counts.
 * ReadAhead makes these reads once at start-up and keeps each result, or the DbError it threw, in
 * the global Reads. Each public routine goes through takeOr, which hands out the kept result once
 * when it was made for the same day, and otherwise reads now. The three counts are combined so
 * that start-up needs one round trip for them.
 */
#include "StartStore.h"

#include "db/AppointmentsTable.h"
#include "db/Connection.h"
#include "db/DlrDataTable.h"
#include "db/DbError.h"
#include "db/QuoteIndexTable.h"
#include "db/Sql.h"
#include "db/TempDataTable.h"

namespace StartStore {

namespace {

// One read made ahead: its result or its error, and the day it was made for.
template <class T>
struct Ahead
{
    // made separates a read never attempted from one that failed or found nothing; day is a null
    // QDate for reads that do not depend on a day.
    bool made = false;
    QDate day;
    std::optional<T> value;
    std::optional<db::DbError> error;

    template <class Read>
    void make(const QDate& forDay, Read read)
    {
        made = true;
        day = forDay;
        // A DbError is kept rather than thrown, so a failed read ahead surfaces only when its
        // routine is called; any other exception leaves make().
        try {
            value = read();
        } catch (const db::DbError& e) {
            error = e;
        }
    }
};

struct Reads
{
    Ahead<db::RecordSet> dealerRates;
    Ahead<std::optional<PriceData>> priceData;
    Ahead<int> openProposals;
    Ahead<int> followUps;
    Ahead<int> appointments;
};

Reads* g_ahead = nullptr;

// What was read ahead for the day, taken once; otherwise a read now.
template <class T, class Read>
T takeOr(Ahead<T> Reads::*which, const QDate& day, Read read)
{
    if (g_ahead && (g_ahead->*which).made && (g_ahead->*which).day == day) {
        // Moving the result out and resetting the slot lets each result be taken once; a second
        // call with the same day reads again.
        Ahead<T> got = std::move(g_ahead->*which);
        g_ahead->*which = {};
        if (got.error)
            throw *got.error;
        return std::move(*got.value);
    }
    return read();
}

std::optional<PriceData> readPriceData(const QSqlDatabase& conn)
{
    namespace t = db::tempdata;
    const db::RecordSet rs =
        db::select(conn, "SELECT " + db::valuesOf(conn, {t::Version, t::Date}) + db::sqlText(conn, " FROM {TempData}"));
    if (rs.isEmpty())
        return std::nullopt;
    return PriceData{rs.text(t::Version), rs.value(t::Date)};
}

// A count the start window shows: its statement and values.
struct Count
{
    const char* sql;
    QVariantList values;
};

Count openProposalsCount(const QDate& day)
{
    return {"SELECT count(*) FROM {QuoteIndex} WHERE {Status} = ? AND {Quote Date} < ?", {db::quoteindex::StatusOpen, day}};
}

Count followUpsCount(const QDate& day)
{
    return {"SELECT count(*) FROM {QuoteIndex} WHERE {Status} = ? AND {Contact Date} >= ? AND {Contact Date} < ?",
            {db::quoteindex::StatusOpen, day, day.addDays(1)}};
}

Count appointmentsCount(const QDate& day)
{
    return {"SELECT count(*) FROM {Appointments} WHERE {AppointDate} >= ? AND {AppointDate} < ?", {day, day.addDays(1)}};
}

// Counts in one statement: one round trip to a server instead of one each.
QList<int> readCounts(const QSqlDatabase& conn, const QList<Count>& counts)
{
    QStringList parts;
    QVariantList values;
    for (const Count& c : counts) {
        parts << "(" + db::sqlText(conn, c.sql) + ")";
        values += c.values;
    }
    // For three counts the statement is "SELECT (c1), (c2), (c3)" with the values of all three in
    // order. Its single row holds the counts in columns 0 to 2.
    const db::RecordSet rs = db::select(conn, "SELECT " + parts.join(", "), values);
    QList<int> got;
    for (int i = 0; i < counts.size(); ++i)
        got << rs.row(0).value(i).toInt();
    return got;
}

db::RecordSet readDealerRates(const QSqlDatabase& conn)
{
    namespace d = db::dlrdata;
    return db::select(conn, "SELECT " + db::valuesOf(conn, {d::ServRate(1), d::TrvlRate(1), d::TransRate(1), d::MARK_UP_FACTOR})
                                + db::sqlText(conn, " FROM {DLRDATA}"));
}

} // namespace

ReadAhead::ReadAhead(const QSqlDatabase& conn, const std::optional<QDate>& noticeCutoff, const QDate& today)
{
    // A second ReadAhead replaces the first one's results that were not taken.
    delete g_ahead;
    g_ahead = new Reads;
    g_ahead->dealerRates.make({}, [&] { return readDealerRates(conn); });
    g_ahead->priceData.make({}, [&] { return readPriceData(conn); });
    if (noticeCutoff) {
        std::optional<QList<int>> counts;
        std::optional<db::DbError> error;
        try {
            counts = readCounts(conn, {openProposalsCount(*noticeCutoff), followUpsCount(today), appointmentsCount(today)});
        } catch (const db::DbError& e) {
            error = e;
        }
        // When the combined read fails, each of the three slots holds the same error.
        auto count = [&](int i) {
            if (error)
                throw *error;
            return counts->at(i);
        };
        // Open proposals are kept under the cutoff day and the other two under today; a call for
        // another day reads afresh.
        g_ahead->openProposals.make(*noticeCutoff, [&] { return count(0); });
        g_ahead->followUps.make(today, [&] { return count(1); });
        g_ahead->appointments.make(today, [&] { return count(2); });
    }
}

ReadAhead::~ReadAhead()
{
    delete g_ahead;
    g_ahead = nullptr;
}

std::optional<PriceData> priceData(const QSqlDatabase& conn)
{
    // Price data and dealer rates are kept under a null day, which this call also passes, so the
    // first call takes them.
    return takeOr(&Reads::priceData, {}, [&] { return readPriceData(conn); });
}

int openProposalsBefore(const QSqlDatabase& conn, const QDate& day)
{
    return takeOr(&Reads::openProposals, day, [&] { return readCounts(conn, {openProposalsCount(day)}).first(); });
}

int followUpsOn(const QSqlDatabase& conn, const QDate& day)
{
    return takeOr(&Reads::followUps, day, [&] { return readCounts(conn, {followUpsCount(day)}).first(); });
}

int appointmentsOn(const QSqlDatabase& conn, const QDate& day)
{
    return takeOr(&Reads::appointments, day, [&] { return readCounts(conn, {appointmentsCount(day)}).first(); });
}

db::RecordSet dealerRates(const QSqlDatabase& conn)
{
    return takeOr(&Reads::dealerRates, {}, [&] { return readDealerRates(conn); });
}

} // namespace StartStore
