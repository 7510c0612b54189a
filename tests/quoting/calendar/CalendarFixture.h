/*
 * Seeds the calendar tests' quote, truck and appointment rows, and reads the stored appointments
 * back as plain text that a test can compare. Proposals and trucks are both written with account
 * "C1". The Fixture sets the program title, opens the test database and registers the calendar
 * windows when it is built. When it is torn down, it unloads every loaded window, lets pending
 * events run, then unregisters the three calendar windows, drops its connection handle and closes
 * the connection, in that order.
 */
#pragma once
// Rows of the calendar's and the appointment book's tests, and the windows opened through the
// program's window registry.
#include "QuotingFixture.h"

#include "CalendarWindows.h"
#include "db/TruckTable.h"
#include "fakes/ScopedFakes.h"
#include "platform/ProgramTitle.h"

namespace cal {

// The quote date is set ten days before the contact date: a contact on 5/20/2026 gives a quote
// dated 5/10/2026. Status defaults to 0, and the truck serial defaults to empty.
inline void addProposal(const QSqlDatabase& conn, const QString& number, const QDateTime& contact, const QVariant& type,
                        int status = 0, const QString& customer = "Customer", const QString& truck = {})
{
    namespace q = db::quoteindex;
    db::insertRows(conn, q::table, {q::ACCOUNT, q::Quote, q::QuoteDate, q::ContactDate, q::ContactType, q::Status, q::CustName, q::TruckSn},
                   {{"C1", number, contact.addDays(-10), contact, type, status, customer, truck}});
}

inline void addTruck(const QSqlDatabase& conn, const QString& serial, const QString& model)
{
    namespace t = db::tbltruck;
    db::insertRows(conn, t::table, {t::SerialNumber, t::ModelNo, t::CustNo}, {{serial, model, "C1"}});
}

// The date is stored as midnight of the given day, and the time goes in its own text column. Sched
// defaults to a null variant, which storedAppointments shows as an empty last field.
inline void addAppointment(const QSqlDatabase& conn, const QDate& day, const QString& time, int type, const QString& notes,
                           const QVariant& sched = {})
{
    namespace a = db::appointments;
    db::insertRows(conn, a::table, {a::AppointDate, a::AppointTime, a::AppointType, a::AppointNotes, a::Sched},
                   {{QDateTime(day, QTime(0, 0)), time, type, notes, sched}});
}

// A null shows as nothing (a null number's own text is "0").
inline QString text(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

// Every appointment as "m/d/yyyy h:mm AM|type|notes|sched", ordered by key.
inline QStringList storedAppointments(const QSqlDatabase& conn)
{
    namespace a = db::appointments;
    // Rows are ordered by date and then by key, so two rows on the same day come back in the same
    // order on every run.
    const db::RecordSet rs = db::select(conn, db::sqlText(conn, "SELECT * FROM {Appointments} ORDER BY {AppointDate}, {AppointID}"));
    QStringList rows;
    for (int r = 0; r < rs.rowCount(); ++r) {
        const QVariant d = rs.value(r, a::AppointDate);
        // The date column can read back either as a date-time or as text. The text case takes only
        // the first ten characters as an ISO date, so "2026-05-14 00:00:00" becomes 5/14/2026.
        const QDate day = d.typeId() == QMetaType::QDateTime ? d.toDateTime().date() : QDate::fromString(d.toString().left(10), Qt::ISODate);
        // The numbers are formatted without leading zeros, so May 4 reads "5/4/2026". The time,
        // type, notes and sched fields go through text(), so a null sched gives a trailing "|".
        rows << QStringLiteral("%1/%2/%3 %4|%5|%6|%7")
                    .arg(day.month())
                    .arg(day.day())
                    .arg(day.year())
                    .arg(text(rs.value(r, a::AppointTime)), text(rs.value(r, a::AppointType)),
                         text(rs.value(r, a::AppointNotes)), text(rs.value(r, a::Sched)));
    }
    return rows;
}

// A fresh database, the doubles and the registered windows for each test function.
class Fixture
{
public:
    Fixture()
    {
        platform::setProgramTitle("Xwplus");
        conn = database.open();
        CalendarWindows::registerWindows();
    }
    ~Fixture()
    {
        // Every loaded window is unloaded first. qt::settle then lets deferred work finish before
        // the registrations are removed.
        for (const XwWindows::Window window : XwWindows::loadedWindows())
            XwWindows::unload(window);
        qt::settle();
        for (const XwWindows::Window window : {XwWindows::Window::frmF1Cal, XwWindows::Window::frmAppointment, XwWindows::Window::frmApptSchd})
            XwWindows::unregisterWindow(window);
        // The handle is cleared before db::closeConnection, so no QSqlDatabase copy held by the
        // fixture is still open when the connection closes.
        conn = QSqlDatabase();
        db::closeConnection();
    }
    // Sets the fake clock to 9:30 on the given day. The time of day is fixed, so only the date
    // varies between tests.
    void today(const QDate& day) { fakes.clock.set(QDateTime(day, QTime(9, 30))); }

    TestDatabase database;
    QSqlDatabase conn;
    fakes::ScopedFakes fakes;
};

} // namespace cal
