/*
 * Reads and writes the Appointments table through the db helpers: the SQL names tables and columns
 * in braces for db::sqlText to resolve on the connection, values are bound as parameters, and the
 * results are read by column name. A day is written as its midnight and compared as a date, and
 * each range is half-open. Every row carries a concur_ts version. update and remove match it with
 * the key, so a row changed by someone else since it was read is left alone. Rows that the
 * scheduler writes carry ScheduledMark in Sched, which is what the series functions look for.
 */
#include "AppointmentData.h"

#include "AppointmentLists.h"
#include "db/AppointmentsTable.h"
#include "db/Schema.h"
#include "db/Sql.h"
#include "db/VersionedWrite.h"

#include <QDateTime>
#include <algorithm>

namespace a = db::appointments;

namespace AppointmentData {

namespace {

// A day as the statements bind it: its midnight.
QDateTime midnight(const QDate& day)
{
    return QDateTime(day, QTime(0, 0));
}

// A day as the statements compare with it: a date. Its midnight as a bound would miss a row the
// database holds as text without the fraction of a second ("2026-12-16 00:00:00" sorts before
// "2026-12-16 00:00:00.000"), so the row would fall on the day before.
QDate bound(const QDate& day)
{
    return day;
}

// A type not chosen yet is stored as a null number.
QVariant typeValue(const QVariant& type)
{
    // The null keeps the int type so that the driver binds a typed null.
    return type.isNull() ? QVariant(QMetaType::fromType<int>()) : type;
}

// What the grid writes of an appointment, in the order of values().
const QStringList kWritten{a::AppointDate, a::AppointTime, a::AppointType, a::AppointNotes};

QVariantList values(const Appointment& ap)
{
    // The order must stay that of kWritten, since the two lists are paired column by column.
    return {midnight(ap.date), ap.time, typeValue(ap.type), ap.notes};
}

} // namespace

QList<Appointment> read(const QSqlDatabase& conn, const QDate& day)
{
    QString sql = "SELECT {AppointID}, {AppointDate}, {AppointTime}, {AppointType}, {AppointNotes}, {concur_ts} "
                  "FROM {Appointments}";
    QVariantList params;
    if (day.isValid()) {
        sql += " WHERE {AppointDate} >= ? AND {AppointDate} < ?";
        // For 13 May the rows kept are those from 13 May up to, but not including, 14 May.
        params = {bound(day), bound(day.addDays(1))};
    }
    const db::RecordSet rs = db::select(conn, db::sqlText(conn, sql + " ORDER BY {AppointDate}, {AppointID}"), params);
    QList<Appointment> rows;
    for (int r = 0; r < rs.rowCount(); ++r)
        rows.append({rs.value(r, a::AppointID), AppointmentLists::dayOf(rs.value(r, a::AppointDate)),
                     rs.value(r, a::AppointTime).toString(), rs.value(r, a::AppointType),
                     rs.value(r, a::AppointNotes).toString(), rs.value(r, db::kConcurTs).toByteArray()});
    // The time is text ("9:00 AM"): only its reading as a time of day gives the day's order.
    std::stable_sort(rows.begin(), rows.end(), [](const Appointment& x, const Appointment& y) {
        if (x.date != y.date)
            return x.date < y.date;
        const QTime tx = AppointmentLists::timeOfDay(x.time);
        const QTime ty = AppointmentLists::timeOfDay(y.time);
        // A time that reads as none sorts first; two valid times sort by time of day. "1:30 PM"
        // sorts before "9:00 AM" as text but after it as 13:30 against 09:00. When both times are
        // invalid, neither comes first, so the stable sort keeps the query's order by AppointID.
        return tx.isValid() != ty.isValid() ? !tx.isValid() : tx < ty;
    });
    return rows;
}

QList<QPair<QDate, QVariant>> typesByDay(const QSqlDatabase& conn, const QDate& first, const QDate& end)
{
    const db::RecordSet rs =
        db::select(conn,
                   db::sqlText(conn, "SELECT {AppointDate}, {AppointType} FROM {Appointments} "
                                     "WHERE {AppointDate} >= ? AND {AppointDate} < ? ORDER BY {AppointDate}, {AppointType}"),
                   {bound(first), bound(end)});
    QList<QPair<QDate, QVariant>> pairs;
    for (int r = 0; r < rs.rowCount(); ++r) {
        const QPair<QDate, QVariant> p(AppointmentLists::dayOf(rs.value(r, a::AppointDate)), rs.value(r, a::AppointType));
        // Rows of the same day and type collapse into one pair. Because the rows arrive sorted,
        // the pairs keep the order by day and type.
        if (!pairs.contains(p))
            pairs.append(p);
    }
    return pairs;
}

void insert(const QSqlDatabase& conn, Appointment& ap)
{
    // The helper gives back both the new key and the row version, which a later update or remove
    // needs.
    const db::InsertedRow row = db::insertVersioned(conn, a::table, kWritten, values(ap), a::AppointID);
    ap.id = row.key;
    ap.version = row.version;
}

bool update(const QSqlDatabase& conn, Appointment& ap)
{
    const std::optional<QByteArray> version = db::updateVersioned(conn, a::table, a::AppointID, ap.id, ap.version, kWritten, values(ap));
    // No version means that no row matched both the key and the version that was read.
    if (!version)
        return false;
    ap.version = *version;
    return true;
}

bool remove(const QSqlDatabase& conn, const Appointment& ap)
{
    // Only a row that still has the version that was read is deleted. A count of 0 means it was
    // changed or is already gone.
    return db::execAffected(conn, db::sqlText(conn, "DELETE FROM {Appointments} WHERE {AppointID} = ? AND {concur_ts} = ?"),
                            {ap.id, ap.version})
        == 1;
}

int copyBirthdays(const QSqlDatabase& conn, int year)
{
    const QDate thisYear(year, 1, 1);
    const QDate nextYear(year + 1, 1, 1);
    // For 2026 the copies land in 2027 and the old 2027 rows are deleted; yearAfter (1 January
    // 2028) ends that range.
    const QDate yearAfter(year + 2, 1, 1);
    db::Transaction t(conn);
    // Deleting the target year first means that running the copy twice for the same year does not
    // double the birthdays.
    db::exec(conn,
             db::sqlText(conn, "DELETE FROM {Appointments} WHERE {AppointType} = 0 AND {AppointDate} >= ? AND {AppointDate} < ?"),
             {bound(nextYear), bound(yearAfter)});
    const db::RecordSet rs =
        db::select(conn,
                   db::sqlText(conn, "SELECT {AppointDate}, {AppointTime}, {AppointType}, {AppointNotes} FROM {Appointments} "
                                     "WHERE {AppointType} = 0 AND {AppointDate} >= ? AND {AppointDate} < ? "
                                     "ORDER BY {AppointDate}, {AppointID}"),
                   {bound(thisYear), bound(nextYear)});
    QList<QVariantList> copies;
    for (int r = 0; r < rs.rowCount(); ++r) {
        const QDate day = AppointmentLists::dayOf(rs.value(r, a::AppointDate));
        // 29 February has no day of its own in a common year: the copy keeps the month.
        const QDate copy(year + 1, day.month(), qMin(day.day(), QDate(year + 1, day.month(), 1).daysInMonth()));
        copies.append({midnight(copy), rs.value(r, a::AppointTime), rs.value(r, a::AppointType), rs.value(r, a::AppointNotes)});
    }
    db::insertRows(conn, a::table, {a::AppointDate, a::AppointTime, a::AppointType, a::AppointNotes}, copies);
    // Nothing is committed until every copy has been inserted.
    t.commit();
    // This is the number of copies made, not the number of rows deleted.
    return int(copies.size());
}

int deleteOlder(const QSqlDatabase& conn, int type, const QDate& before)
{
    db::Transaction t(conn);
    // Rows dated on `before` itself are kept, since the test is strictly earlier.
    const int n = db::execAffected(conn, db::sqlText(conn, "DELETE FROM {Appointments} WHERE {AppointType} = ? AND {AppointDate} < ?"),
                                   {type, bound(before)});
    t.commit();
    return n;
}

QStringList scheduledSeries(const QSqlDatabase& conn)
{
    const db::RecordSet rs = db::select(
        conn, db::sqlText(conn, "SELECT DISTINCT {AppointNotes} FROM {Appointments} WHERE {Sched} = ? ORDER BY {AppointNotes}"),
        {a::ScheduledMark});
    QStringList list;
    for (int r = 0; r < rs.rowCount(); ++r)
        list << rs.value(r, a::AppointNotes).toString();
    return list;
}

int deleteSeries(const QSqlDatabase& conn, const QString& notes, const QDate& after)
{
    QString sql = "DELETE FROM {Appointments} WHERE {Sched} = ? AND {AppointNotes} = ?";
    QVariantList params = {a::ScheduledMark, notes};
    if (after.isValid()) {
        sql += " AND {AppointDate} >= ?";
        // For after = 13 May, the bound is 14 May, so rows on 13 May itself stay.
        params << bound(after.addDays(1));
    }
    return db::execAffected(conn, db::sqlText(conn, sql), params);
}

void addWeekly(const QSqlDatabase& conn, const QDate& start, const QString& time, int type, const QString& notes,
               int stepDays, int count)
{
    QDate day = start;
    // Each row is a separate statement. With start 4 May, stepDays 7 and count 3, the days are 4,
    // 11 and 18 May; a count of 0 writes nothing.
    for (int i = 0; i < count; ++i, day = day.addDays(stepDays))
        db::exec(conn,
                 db::sqlText(conn, "INSERT INTO {Appointments} ({AppointDate}, {AppointTime}, {AppointType}, {AppointNotes}, {Sched}) "
                                   "VALUES (?, ?, ?, ?, ?)"),
                 {midnight(day), time, type, notes, a::ScheduledMark});
}

} // namespace AppointmentData
