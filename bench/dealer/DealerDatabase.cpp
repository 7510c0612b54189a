/*
 * Builds a dealer-sized database once and reuses it. useDealerDatabase looks for a kept copy named
 * by keptName. If there is none, it fills the test database through fillDealer and the caller's
 * extra rows, settles it, and keeps a copy: a file in keptFolder on SQLite, or a server database
 * made by copyDatabase on PostgreSQL. If a kept copy exists, it replaces the test database
 * instead. Either way installSchema then brings the result to the current layout.
 */
#include "DealerDatabase.h"
#include "CustomerBench.h"
#include "Settle.h"
#include "TestDatabase.h"

#include "db/AppointmentsTable.h"
#include "db/PriceOEMTable.h"
#include "db/QuoteIndexTable.h"
#include "db/SchemaInstaller.h"
#include "db/Sql.h"
#include "db/TruckTable.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QThread>
#include <cstdio>

namespace bench {

namespace {

// Changes with what fillDealer writes, so that an older kept database is not taken for this one.
constexpr const char* kVersion = "1";

// Encodes the version and every size, so a different DealerSize never picks up another's data; the
// defaults give xwdealer_v1_100000_50000_3_10000_500000.
QString keptName(const DealerSize& s)
{
    return QString("xwdealer_v%1_%2_%3_%4_%5_%6")
        .arg(kVersion)
        .arg(s.proposals)
        .arg(s.customers)
        .arg(s.trucksPerCustomer)
        .arg(s.appointments)
        .arg(s.prices);
}

QString keptFolder()
{
    // The folder is created if missing, on every call.
    const QString dir = qEnvironmentVariable("XW_BENCH_DATA", QDir::current().filePath("bench-data"));
    QDir().mkpath(dir);
    return dir;
}

// Inserted a slice at a time: the rows of a slice are held in memory.
void insertInSlices(const QSqlDatabase& conn, const QString& table, const QStringList& columns, int count,
                    const std::function<QVariantList(int)>& row)
{
    // A slice is flushed at 20,000 rows or at the last row: 50,000 rows go in as 20,000, 20,000
    // and 10,000, and a count of 0 inserts nothing.
    QList<QVariantList> rows;
    for (int i = 0; i < count; ++i) {
        rows << row(i);
        if (rows.size() == 20000 || i + 1 == count) {
            db::insertRows(conn, table, columns, rows);
            rows.clear();
        }
    }
}

QString customerName(int k)
{
    static const char* const words[] = {"Acme", "Lone Star", "Gulf", "Prairie", "Red River", "Summit",
                                        "Eagle", "Pioneer", "Delta", "Frontier", "Union", "Capital"};
    static const char* const kinds[] = {"Distribution", "Warehousing", "Foods", "Steel", "Paper", "Logistics",
                                        "Lumber", "Supply", "Bottling", "Freight"};
    // Derived from k alone, not random, so the same k always gives the same name: k = 25 gives
    // "Lone Star Foods 25".
    return QString("%1 %2 %3").arg(words[k % 12], kinds[(k / 12) % 10]).arg(k);
}

// A connection to the server's own database, for copying databases on it.
QSqlDatabase serverAdmin()
{
    // The source is registered once per process; later calls only open the connection
    // xwbench-server, which useDealerDatabase closes after copying.
    static bool added = false;
    if (!added) {
        TestDatabase::addPostgresSource("xwbench_server", qEnvironmentVariable("XW_PG_HOST"),
                                        qEnvironmentVariable("XW_PG_PORT", "5432"), "postgres");
        added = true;
    }
    return db::openInstallationConnection("xwbench_server", "xwbench-server");
}

// A copy of a database on the server. The server's own workers may still be in the source for a
// moment after it was written: then the copy is tried again.
void copyDatabase(const QString& from, const QString& to)
{
    for (int attempt = 0;; ++attempt) {
        try {
            // PostgreSQL will not copy a template that other sessions are still using, hence the
            // retry. There are up to 21 attempts half a second apart, about ten seconds, and then
            // the last error is rethrown.
            db::exec(serverAdmin(), "CREATE DATABASE " + to + " TEMPLATE " + from + " STRATEGY = FILE_COPY");
            return;
        } catch (const db::DbError&) {
            if (attempt == 20)
                throw;
            QThread::msleep(500);
        }
    }
}

} // namespace

void fillDealer(const QSqlDatabase& conn, const DealerSize& size)
{
    namespace q = db::quoteindex;
    namespace a = db::appointments;
    namespace t = db::tbltruck;
    namespace p = db::priceoem;
    // A fixed seed repeats the same values, but dates are counted from today, so they shift with
    // the day the database is written.
    QRandomGenerator rnd(1996);
    const QDate today = QDate::currentDate();
    // fillCustomers commits its own transaction before the one opened below for the other tables.
    fillCustomers(conn, size.customers);
    db::Transaction tx(conn);
    insertInSlices(conn, t::table, {t::CustNo, t::SerialNumber, t::BrandID, t::ModelNo, t::FleetNo},
                   size.customers * size.trucksPerCustomer, [&](int i) -> QVariantList {
                       // Trucks are grouped by owner: with three per customer, i = 7 belongs to
                       // customer 2 (C0000002), with serial SN00000007 and fleet number F-2.
                       const int k = i / size.trucksPerCustomer;
                       return {QString("C%1").arg(k, 7, 10, QChar('0')), QString("SN%1").arg(i, 8, 10, QChar('0')), "TV",
                               rnd.bounded(2) ? "FG25" : "FD30", QString("F-%1").arg(i % size.trucksPerCustomer + 1)};
                   });
    insertInSlices(conn, q::table,
                   {q::ACCOUNT, q::Quote, q::QuoteDate, q::ContactDate, q::ContactType, q::Status, q::CustName, q::TruckSn,
                    q::TransChrg, q::TravelChrg, q::Parts, q::Labor, q::ServZone},
                   size.proposals, [&](int i) -> QVariantList {
                       // Ten years of proposals, numbered by the second they were made; about one
                       // in four still open.
                       const int k = int(rnd.bounded(size.customers));
                       // Quoted within the last 3,650 days, between 7:00 and 17:59; the contact
                       // date is two weeks later.
                       const QDateTime quoted(today.addDays(-int(rnd.bounded(3650))),
                                              QTime(7 + int(rnd.bounded(11)), int(rnd.bounded(60)), int(rnd.bounded(60))));
                       const int statuses[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 32};
                       // Quote numbers step by 3,000 from 250000000, so i = 2 gives 250006000. The
                       // truck serial is the customer's first truck, k times trucksPerCustomer.
                       // Status is 0 in one case in four, else one of the twelve listed codes.
                       return {QString("C%1").arg(k, 7, 10, QChar('0')), QString::number(250000000 + 3000 * qint64(i)), quoted,
                               quoted.addDays(14), int(rnd.bounded(5)),
                               rnd.bounded(4) == 0 ? 0 : statuses[rnd.bounded(12)], customerName(k),
                               QString("SN%1").arg(k * size.trucksPerCustomer, 8, 10, QChar('0')), 0.0, 45.0,
                               double(rnd.bounded(500000)) / 100, double(rnd.bounded(200000)) / 100, 1 + int(rnd.bounded(4))};
                   });
    insertInSlices(conn, a::table, {a::AppointDate, a::AppointTime, a::AppointType, a::AppointNotes, a::Sched},
                   size.appointments, [&](int i) -> QVariantList {
                       // Dates spread from a year back to a year ahead of today, at 1:00 AM to
                       // 11:00 AM; Sched is left null.
                       return {QDateTime(today.addDays(int(rnd.bounded(730)) - 365), QTime(0, 0)),
                               QString("%1:00 AM").arg(1 + rnd.bounded(11)), int(rnd.bounded(6)),
                               QString("Appointment %1").arg(i), QVariant()};
                   });
    static const char* const makers[] = {"TVN", "TVA", "CLK", "HYS", "YAL", "NIS", "TCM", "MIT", "KOM", "CAT"};
    // Manufacturers cycle with i, so each of the ten makers gets a tenth of the prices.
    insertInSlices(conn, p::table, {p::Mfr, p::PartNo, p::Price, p::Description}, size.prices, [&](int i) -> QVariantList {
        return {makers[i % 10], QString("P%1").arg(i, 7, 10, QChar('0')), double(rnd.bounded(100000)) / 100,
                QString("Part %1 of the list").arg(i)};
    });
    tx.commit();
}

void useDealerDatabase(const TestDatabase& tdb, const std::function<void(const QSqlDatabase&)>& extra,
                       const DealerSize& size)
{
    const QString name = keptName(size);
    const bool pg = tdb.databaseBackend() == db::Backend::PostgreSQL;
    QElapsedTimer t;
    t.start();
    bool kept = false;
    // A kept database is found by name in pg_database on PostgreSQL, or as a .db file in the kept
    // folder on SQLite.
    if (pg) {
        const QSqlDatabase admin = serverAdmin();
        kept = db::scalar(admin, "SELECT COUNT(*) FROM pg_database WHERE datname = ?", {name}).toInt() > 0;
    } else {
        kept = QFile::exists(keptFolder() + "/" + name + ".db");
    }
    if (!kept) {
        {
            // The fill connection lives only in this block, so its handle is gone before
            // closeConnection and before the database is copied.
            const QSqlDatabase conn = tdb.open("xwbench-fill");
            fillDealer(conn, size);
            extra(conn);
            settle(conn);
            // Truncating the write-ahead log moves every written page into the main file, so
            // copying the .db file alone carries the whole database.
            if (!pg)
                db::exec(conn, "PRAGMA wal_checkpoint(TRUNCATE)");
        }
        db::closeConnection("xwbench-fill");
        if (pg) {
            copyDatabase(tdb.database(), name);
        } else {
            // Copied to a .part file and renamed only when complete, so an interrupted copy is
            // never found as a kept database.
            const QString part = keptFolder() + "/" + name + ".db.part";
            QFile::remove(part);
            if (!QFile::copy(tdb.database(), part) || !QFile::rename(part, keptFolder() + "/" + name + ".db"))
                qFatal("cannot keep the dealer database in %s", qPrintable(keptFolder()));
        }
        std::printf("dealer database written and kept as %s in %.1f s\n", qPrintable(name), t.elapsed() / 1000.0);
    } else {
        if (pg) {
            // WITH (FORCE) ends sessions still on the test database so it can be dropped and made
            // again from the kept one.
            db::exec(serverAdmin(), "DROP DATABASE " + tdb.database() + " WITH (FORCE)");
            copyDatabase(name, tdb.database());
        } else {
            QFile::remove(tdb.database());
            if (!QFile::copy(keptFolder() + "/" + name + ".db", tdb.database()))
                qFatal("cannot copy the kept dealer database");
        }
        std::printf("dealer database copied from the kept %s in %.1f s\n", qPrintable(name), t.elapsed() / 1000.0);
    }
    if (pg)
        db::closeConnection("xwbench-server");
    // A database kept by an older build is upgraded as the installation tool upgrades a dealer's.
    {
        QSqlDatabase conn = tdb.open("xwbench-upgrade");
        // Returns the steps it applied; an empty list means the layout was already current, and
        // only a changed database is settled again.
        const QStringList done = db::installSchema(conn);
        if (!done.isEmpty()) {
            settle(conn);
            std::printf("dealer database brought to this build's layout: %s\n", qPrintable(done.join(", ")));
        }
    }
    db::closeConnection("xwbench-upgrade");
    // Flushes the progress lines before the measurements print.
    std::fflush(stdout);
}

} // namespace bench
