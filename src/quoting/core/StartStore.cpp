#include "StartStore.h"

#include "db/AppointmentsTable.h"
#include "db/QuoteIndexTable.h"
#include "db/Sql.h"
#include "db/TempDataTable.h"

namespace StartStore {

std::optional<PriceData> priceData(const QSqlDatabase& conn)
{
    namespace t = db::tempdata;
    const db::RecordSet rs = db::select(conn, db::sqlText(conn, "SELECT {Version}, {Date} FROM {TempData}"));
    if (rs.isEmpty())
        return std::nullopt;
    return PriceData{rs.text(t::Version), rs.value(t::Date)};
}

int openProposalsBefore(const QSqlDatabase& conn, const QDate& day)
{
    return db::scalar(conn, db::sqlText(conn, "SELECT count(*) FROM {QuoteIndex} WHERE {Status} = ? AND {Quote Date} < ?"),
                      {db::quoteindex::StatusOpen, day})
        .toInt();
}

int followUpsOn(const QSqlDatabase& conn, const QDate& day)
{
    return db::scalar(conn,
                      db::sqlText(conn, "SELECT count(*) FROM {QuoteIndex} WHERE {Status} = ? AND {Contact Date} >= ? "
                                        "AND {Contact Date} < ?"),
                      {db::quoteindex::StatusOpen, day, day.addDays(1)})
        .toInt();
}

int appointmentsOn(const QSqlDatabase& conn, const QDate& day)
{
    return db::scalar(conn, db::sqlText(conn, "SELECT count(*) FROM {Appointments} WHERE {AppointDate} >= ? AND {AppointDate} < ?"),
                      {day, day.addDays(1)})
        .toInt();
}

db::RecordSet dealerRates(const QSqlDatabase& conn)
{
    return db::select(conn, db::sqlText(conn, "SELECT {ServRate}, {TrvlRate}, {TransRate}, {MARK_UP_FACTOR} FROM {DLRDATA}"));
}

} // namespace StartStore
