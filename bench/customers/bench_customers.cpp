// The customer locator fetches every customer once when it opens. This measures that fetch on a
// table of 200,000 customers, through the data-access class as the locator calls it, and prints
// it beside the same query run by the engine's own shell (sqlite3 or psql) on the same database.
//
//   bench_customers [customers]   SQLite; with the XW_PG_* variables of scripts/pg-server and
//                                 XW_TEST_BACKEND=pg, PostgreSQL (bench/customers/run does both)
#include "TestDatabase.h"

#include "clsCustomerFetcher.h"
#include "db/CustomerTable.h"
#include "db/Sql.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int kRuns = 3;

void fill(const QSqlDatabase& conn, int customers)
{
    namespace c = db::tblcustomer;
    static const char* const cities[] = {"Dallas", "Fort Worth", "Houston", "Austin", "San Antonio", "El Paso",
                                         "Tulsa", "Oklahoma City", "Shreveport", "Little Rock"};
    static const char* const states[] = {"TX", "TX", "TX", "TX", "TX", "TX", "OK", "OK", "LA", "AR"};
    static const char* const words[] = {"Acme", "Lone Star", "Gulf", "Prairie", "Red River", "Summit",
                                        "Eagle", "Pioneer", "Delta", "Frontier", "Union", "Capital"};
    static const char* const kinds[] = {"Distribution", "Warehousing", "Foods", "Steel", "Paper", "Logistics",
                                        "Lumber", "Supply", "Bottling", "Freight"};
    QRandomGenerator rnd(2026);
    QList<QVariantList> rows;
    rows.reserve(customers);
    for (int i = 0; i < customers; ++i) {
        const int city = int(rnd.bounded(10));
        const QString name = QString("%1 %2 %3").arg(words[rnd.bounded(12)], kinds[rnd.bounded(10)]).arg(i);
        rows.append({QString("C%1").arg(i, 7, 10, QChar('0')), name, QString("%1 Main St.").arg(rnd.bounded(9000) + 100),
                     cities[city], states[city], QString::number(75000 + rnd.bounded(5000)), "(214) 555-0100",
                     cities[city], states[city], QString::number(rnd.bounded(4) + 1),
                     "Account opened in the spring; ask for the shop foreman.", 1.25, 0.1, 0.05});
    }
    db::Transaction tx(conn);
    db::insertRows(conn, c::table,
                   {c::CustomerNo, c::CustomerName, c::CusAddr1, c::CusCity, c::CusState, c::CusZipCode, c::CusPhone1,
                    c::ShipToCity, c::ShipToState, c::CusServiceCode, c::CusComments, c::CusMarkUp,
                    c::CusServiceDiscount, c::CusPartsDiscount},
                   rows);
    tx.commit();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The same statement through the engine's own shell; returns seconds, or -1 when it failed.
double shellSeconds(const QSqlDatabase& conn, const QString& sql, int* rows)
{
    QProcess p;
    QStringList args;
    QString program;
    if (db::backendOf(conn) == db::Backend::PostgreSQL) {
        program = "psql";
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PGPASSWORD", qEnvironmentVariable("XW_PG_PASSWORD"));
        p.setProcessEnvironment(env);
        args << "-X" << "-q" << "-A" << "-t" << "-h" << qEnvironmentVariable("XW_PG_HOST") << "-p"
             << qEnvironmentVariable("XW_PG_PORT", "5432") << "-U" << qEnvironmentVariable("XW_PG_USER") << "-d"
             << db::scalar(conn, "SELECT current_database()").toString() << "-c" << sql;
    } else {
        program = "sqlite3";
        QString file;
        const db::RecordSet files = db::select(conn, "PRAGMA database_list");
        file = files.text("file");
        args << "-readonly" << file << sql;
    }
    QElapsedTimer timer;
    timer.start();
    p.start(program, args);
    if (!p.waitForStarted(10000))
        return -1;
    // Read as it comes, as the shell writes it; the lines are counted.
    QByteArray out;
    while (p.state() != QProcess::NotRunning) {
        p.waitForReadyRead(1000);
        out += p.readAllStandardOutput();
    }
    out += p.readAllStandardOutput();
    const double s = timer.nsecsElapsed() / 1e9;
    *rows = int(out.count('\n'));
    return p.exitCode() == 0 ? s : -1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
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
        fill(conn, customers);
        std::printf("%s: %d customers written in %.1f s\n", backend, customers, timer.nsecsElapsed() / 1e9);
        // What autovacuum does soon after a bulk load: statistics, and the visibility map that lets
        // the list be read from its index alone.
        if (db::backendOf(conn) == db::Backend::PostgreSQL)
            db::exec(conn, db::sqlText(conn, "VACUUM ANALYZE {tblCustomer}"));

        const QString sql = db::sqlText(conn, "SELECT {CustomerID}, {CustomerName}, {CusCity}, {CusState}, {CustomerNo} "
                                              "FROM {tblCustomer} ORDER BY {CustomerName}, {CustomerID}");
        std::vector<double> fetch, whole, shell;
        int fetched = 0, wholeRows = 0, shellRows = 0;
        for (int run = 0; run < kRuns; ++run) {
            timer.restart();
            fetched = clsCustomerFetcher(conn).GetLocatorList().rowCount();
            fetch.push_back(timer.nsecsElapsed() / 1e9);
            shell.push_back(shellSeconds(conn, sql, &shellRows));
        }
        // Once: every column through Qt's value-by-value reading, for comparison.
        timer.restart();
        wholeRows = clsCustomerFetcher(conn).GetList().rowCount();
        whole.push_back(timer.nsecsElapsed() / 1e9);
        std::printf("%s: locator list fetch (%d rows, 5 columns):      median %.3f s, first %.3f s  (target 1 s)\n",
                    backend, fetched, median(fetch), fetch.front());
        std::printf("%s: same query through %-7s (%d rows):            median %.3f s\n", backend,
                    TestDatabase::backend() == db::Backend::PostgreSQL ? "psql" : "sqlite3", shellRows, median(shell));
        std::printf("%s: all columns of every customer (%d rows, %d columns): %.3f s\n", backend, wholeRows,
                    int(db::findTable(db::tblcustomer::table)->columnNames().size()), median(whole));
        conn = QSqlDatabase();
        db::closeConnection();
    } catch (const std::exception& e) {
        std::printf("%s: failed: %s\n", backend, e.what());
        return 1;
    }
    return 0;
}
