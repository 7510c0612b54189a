/*
 * Runs the proposal calendar's queries on QuoteIndex through db::select with positional
 * parameters. The queries are written with braced names that db::sqlText renders for the
 * connection. Each query covers a half-open span of whole days and can be limited to open
 * proposals.
 */
#include "FollowUpData.h"

#include "db/QuoteIndexTable.h"
#include "db/Sql.h"

#include <QDateTime>

namespace FollowUpData {

namespace {

// Uses the start of the day so that the < bound leaves out the whole end day, whatever time of day
// is stored.
QDateTime midnight(const QDate& day)
{
    return QDateTime(day, QTime(0, 0));
}

} // namespace

db::RecordSet contactsOf(const QSqlDatabase& conn, const QDate& first, const QDate& end, bool openOnly)
{
    QString sql = "SELECT {Contact Date}, {Contact Type} FROM {QuoteIndex} WHERE {Contact Date} >= ? AND {Contact Date} < ?";
    QVariantList params = {midnight(first), midnight(end)};
    // The status parameter goes after the two dates, in the same order as the placeholders.
    if (openOnly) {
        sql += " AND {Status} = ?";
        params << db::quoteindex::StatusOpen;
    }
    return db::select(conn, db::sqlText(conn, sql + " ORDER BY {Contact Date}, {Contact Type}"), params);
}

db::RecordSet proposalsDue(const QSqlDatabase& conn, const QDate& day, bool openOnly)
{
    // The left join keeps proposals that have no matching truck; their ModelNo and SerialNumber
    // come back null.
    QString sql = "SELECT {QuoteIndex}.{Quote #}, {QuoteIndex}.{CustName}, {tblTruck}.{ModelNo}, {tblTruck}.{SerialNumber} "
                  "FROM {QuoteIndex} LEFT JOIN {tblTruck} ON {QuoteIndex}.{Truck s/n} = {tblTruck}.{SerialNumber} "
                  "WHERE {QuoteIndex}.{Contact Date} >= ? AND {QuoteIndex}.{Contact Date} < ?";
    QVariantList params = {midnight(day), midnight(day.addDays(1))};
    if (openOnly) {
        sql += " AND {QuoteIndex}.{Status} = ?";
        params << db::quoteindex::StatusOpen;
    }
    return db::select(conn, db::sqlText(conn, sql + " ORDER BY {QuoteIndex}.{Contact Date}, {QuoteIndex}.{Quote #}"), params);
}

} // namespace FollowUpData
