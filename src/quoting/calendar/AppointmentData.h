#pragma once
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>

// The statements of the appointment book, its scheduler and the calendar on the Appointments
// table. Days are bound as dates and taken as half-open ranges; all throw db::DbError.
namespace AppointmentData {

struct Appointment
{
    QVariant id; // null: not stored yet
    QDate date;
    QString time;
    QVariant type;
    QString notes;
    QByteArray version;
};

// The appointments of one day, or of every day when day is invalid, ordered by day and time of day
// (a time that reads as none comes first).
QList<Appointment> read(const QSqlDatabase& conn, const QDate& day = {});
// Distinct (day, type) pairs of the days from first up to (not including) end, by day and type.
QList<QPair<QDate, QVariant>> typesByDay(const QSqlDatabase& conn, const QDate& first, const QDate& end);

// Stores a new appointment; its key and row version are filled in.
void insert(const QSqlDatabase& conn, Appointment& a);
// Writes an appointment over its stored row unless someone changed or deleted that row since it
// was read (then false). The new row version is filled in.
bool update(const QSqlDatabase& conn, Appointment& a);
bool remove(const QSqlDatabase& conn, const Appointment& a);

// Replaces the birthdays and anniversaries of the year after `year` with copies of those of `year`,
// all or nothing; a 29 February copy lands on 28 February in a common year. Returns the copies made.
int copyBirthdays(const QSqlDatabase& conn, int year);
// Deletes the appointments of a type dated before a day, in one transaction. Returns the count.
int deleteOlder(const QSqlDatabase& conn, int type, const QDate& before);

// The descriptions of the weekly series (rows the scheduler made), distinct and sorted.
QStringList scheduledSeries(const QSqlDatabase& conn);
// Deletes the rows of a series; with a valid `after` only those dated after that day.
int deleteSeries(const QSqlDatabase& conn, const QString& notes, const QDate& after = {});
// Writes `count` appointments of a series, `stepDays` apart from `start`. Rows written before a
// failure stay.
void addWeekly(const QSqlDatabase& conn, const QDate& start, const QString& time, int type, const QString& notes,
               int stepDays, int count);

} // namespace AppointmentData
