/*
 * Sets up and times the customer benchmarks. onCustomers opens a test database, fills it through
 * fillCustomers and settles it, then prints the server's plan for the locator query where there is
 * one. It then hands the connection to the caller's measurement. locatorQuery builds the text that
 * both the in-process fetch and shellSeconds run; serverPlan strips its session prefix to EXPLAIN
 * it. shellSeconds times that same text through sqlite3 or psql, so both sides read the same rows,
 * and median reduces repeated timings to one figure.
 */
#include "CustomerBench.h"
#include "Settle.h"
#include "TestDatabase.h"

#include "db/CustomerTable.h"
#include "db/Sql.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>

namespace bench {

void fillCustomers(const QSqlDatabase& conn, int customers)
{
    namespace c = db::tblcustomer;
    // Indexed together with states by the same random city, so each row's city and state belong
    // together; the ship-to city and state repeat them.
    static const char* const cities[] = {"Dallas", "Fort Worth", "Houston", "Austin", "San Antonio", "El Paso",
                                         "Tulsa", "Oklahoma City", "Shreveport", "Little Rock"};
    static const char* const states[] = {"TX", "TX", "TX", "TX", "TX", "TX", "OK", "OK", "LA", "AR"};
    static const char* const words[] = {"Acme", "Lone Star", "Gulf", "Prairie", "Red River", "Summit",
                                        "Eagle", "Pioneer", "Delta", "Frontier", "Union", "Capital"};
    static const char* const kinds[] = {"Distribution", "Warehousing", "Foods", "Steel", "Paper", "Logistics",
                                        "Lumber", "Supply", "Bottling", "Freight"};
    // A fixed seed gives the same names, addresses and zip codes on every run and on both
    // backends.
    QRandomGenerator rnd(2026);
    QList<QVariantList> rows;
    rows.reserve(customers);
    for (int i = 0; i < customers; ++i) {
        const int city = int(rnd.bounded(10));
        const QString name = QString("%1 %2 %3").arg(words[rnd.bounded(12)], kinds[rnd.bounded(10)]).arg(i);
        // The customer number is C followed by the index zero-padded to seven digits, e.g. i = 42
        // gives C0000042; zip codes fall in 75000–79999 and service codes in 1–4.
        rows.append({QString("C%1").arg(i, 7, 10, QChar('0')), name, QString("%1 Main St.").arg(rnd.bounded(9000) + 100),
                     cities[city], states[city], QString::number(75000 + rnd.bounded(5000)), "(214) 555-0100",
                     cities[city], states[city], QString::number(rnd.bounded(4) + 1),
                     "Account opened in the spring; ask for the shop foreman.", 1.25, 0.1, 0.05});
    }
    // All rows go in under one transaction, committed only after insertRows returns.
    db::Transaction tx(conn);
    db::insertRows(conn, c::table,
                   {c::CustomerNo, c::CustomerName, c::CusAddr1, c::CusCity, c::CusState, c::CusZipCode, c::CusPhone1,
                    c::ShipToCity, c::ShipToState, c::CusServiceCode, c::CusComments, c::CusMarkUp,
                    c::CusServiceDiscount, c::CusPartsDiscount},
                   rows);
    tx.commit();
}

QString locatorQuery(const QSqlDatabase& conn)
{
    // On PostgreSQL a session setting is put in front, so the text is two statements; serverPlan
    // strips that prefix before EXPLAIN.
    const QString sql = db::sqlText(conn, "SELECT {CustomerID}, {CustomerName}, {CusCity}, {CusState}, {CustomerNo} "
                                          "FROM {tblCustomer} ORDER BY {CustomerName}, {CustomerID}");
    // As the locator's fetch runs it.
    return db::backendOf(conn) == db::Backend::PostgreSQL ? "SET enable_sort = off; " + sql : sql;
}

QString serverPlan(const QSqlDatabase& conn)
{
    if (db::backendOf(conn) != db::Backend::PostgreSQL)
        return {};
    QString sql = locatorQuery(conn);
    // Drops everything before SELECT, so EXPLAIN wraps only the query; the setting comes back as
    // SET LOCAL below and ends with the transaction.
    sql.remove(0, sql.indexOf("SELECT"));
    db::Transaction tx(conn);
    db::exec(conn, "SET LOCAL enable_sort = off");
    const db::RecordSet plan = db::select(conn, "EXPLAIN (ANALYZE) " + sql);
    tx.commit();
    QStringList lines;
    for (int r = 0; r < plan.rowCount(); ++r) {
        const QString line = plan.value(r, plan.fieldName(0)).toString().trimmed();
        // The first plan row is cut to its node name and actual timings: the text from " on " up
        // to " (actual" is dropped, so table and cost estimates do not show. Of the later rows
        // only heap fetches, sort method and execution time are kept.
        if (r == 0)
            lines << line.left(line.indexOf(" on ")) + line.mid(line.indexOf(" (actual"));
        else if (line.startsWith("Heap Fetches") || line.startsWith("Sort Method") || line.startsWith("Execution"))
            lines << line;
    }
    return lines.join("; ");
}

const char* shellName(const QSqlDatabase& conn)
{
    return db::backendOf(conn) == db::Backend::PostgreSQL ? "psql" : "sqlite3";
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    // Takes the upper middle for an even count: {1, 2, 3, 4} gives index 2, so 3. Taking the
    // vector by value leaves the caller's order untouched.
    return v[v.size() / 2];
}

double shellSeconds(const QSqlDatabase& conn, const QString& sql, int* rows)
{
    QProcess p;
    QStringList args;
    if (db::backendOf(conn) == db::Backend::PostgreSQL) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PGPASSWORD", qEnvironmentVariable("XW_PG_PASSWORD"));
        p.setProcessEnvironment(env);
        // -X skips the user's startup file, and -q, -A and -t print bare unaligned rows with no
        // header or footer, so each output line is one row.
        args << "-X" << "-q" << "-A" << "-t" << "-h" << qEnvironmentVariable("XW_PG_HOST") << "-p"
             << qEnvironmentVariable("XW_PG_PORT", "5432") << "-U" << qEnvironmentVariable("XW_PG_USER") << "-d"
             << db::scalar(conn, "SELECT current_database()").toString() << "-c" << sql;
    } else {
        const db::RecordSet files = db::select(conn, "PRAGMA database_list");
        args << "-readonly" << files.text("file") << sql;
    }
    // The timing covers starting the shell and connecting, not only the query.
    QElapsedTimer timer;
    timer.start();
    p.start(QString::fromLatin1(shellName(conn)), args);
    // A shell that has not started within ten seconds counts as failed.
    if (!p.waitForStarted(10000))
        return -1;
    QByteArray out;
    // Output is drained as it arrives, so the child is not stalled on a full pipe; the read after
    // the loop takes what came after the last poll.
    while (p.state() != QProcess::NotRunning) {
        p.waitForReadyRead(1000);
        out += p.readAllStandardOutput();
    }
    out += p.readAllStandardOutput();
    // The time is taken before the exit code is looked at; the row count is the number of newline
    // characters printed.
    const double s = timer.nsecsElapsed() / 1e9;
    *rows = int(out.count('\n'));
    return p.exitCode() == 0 ? s : -1;
}

int onCustomers(int argc, char** argv, const Measure& measure)
{
    // A non-numeric first argument becomes 0 customers.
    const int customers = argc > 1 ? QString(argv[1]).toInt() : 200000;
    QString why;
    if (!TestDatabase::available(&why)) {
        std::printf("skipped: %s\n", qPrintable(why));
        return 0;
    }
    TestDatabase::setUpEnvironment();
    const char* backend = TestDatabase::backend() == db::Backend::PostgreSQL ? "PostgreSQL" : "SQLite";
    try {
        TestDatabase tdb;
        QSqlDatabase conn = tdb.open();
        QElapsedTimer timer;
        timer.start();
        fillCustomers(conn, customers);
        std::printf("%s: %d customers written in %.1f s\n", backend, customers, timer.nsecsElapsed() / 1e9);
        bench::settle(conn);
        if (const QString plan = serverPlan(conn); !plan.isEmpty())
            std::printf("%s: server's plan: %s\n", backend, qPrintable(plan));
        measure(conn, backend);
        // The local handle is emptied before the connection is closed, so no copy of it is left in
        // use.
        conn = QSqlDatabase();
        db::closeConnection();
    } catch (const std::exception& e) {
        std::printf("%s: failed: %s\n", backend, e.what());
        return 1;
    }
    return 0;
}

} // namespace bench
