// The customer locator fetches every customer once when it opens. This measures that fetch on a
// table of 200,000 customers, through the data-access class as the locator calls it, and prints
// it alternating (bench::Alternation) with the same query run by the engine's own shell (sqlite3
// or psql) on the same database; then every column of every customer, alternated the same way.
//
//   bench_customers [customers]   SQLite; with the XW_PG_* variables of scripts/pg-server and
//                                 XW_TEST_BACKEND=pg, PostgreSQL (bench/customers/run does both)
#include "CustomerBench.h"
#include "Harness.h"

#include "clsCustomerFetcher.h"
#include "db/CustomerTable.h"
#include "db/Sql.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return bench::onCustomers(argc, argv, [](const QSqlDatabase& conn, const char* backend) {
        const QString sql = bench::locatorQuery(conn);
        int fetched = 0, wholeRows = 0, shellRows = 0;
        bench::Alternation pairs(QString("%1: locator list fetch (5 columns)").arg(backend), bench::Ratio::Time);
        pairs.ours("fetch", [&] { return bench::seconds([&] { fetched = clsCustomerFetcher(conn).GetLocatorList().rowCount(); }); });
        pairs.reference(QString("same query through ") + bench::shellName(conn), [&] { return bench::shellSeconds(conn, sql, &shellRows); });
        const double fetch = pairs.run().front().oursMedianSeconds;
        // Every column through Qt's value-by-value reading, beside the same statement through the shell.
        const QString wholeSql = db::sqlText(conn, "SELECT * FROM {tblCustomer} ORDER BY {CustomerName}, {CustomerID}");
        int wholeShellRows = 0;
        bench::Alternation whole(QString("%1: all columns of every customer").arg(backend), bench::Ratio::Time);
        whole.ours("every column", [&] { return bench::seconds([&] { wholeRows = clsCustomerFetcher(conn).GetList().rowCount(); }); });
        whole.reference(QString("same query through ") + bench::shellName(conn), [&] { return bench::shellSeconds(conn, wholeSql, &wholeShellRows); });
        const double wholeSeconds = whole.run().front().oursMedianSeconds;
        std::printf("%s: locator list fetch (%d rows, the shell's %d): median %.3f s  (target 1 s)\n", backend, fetched, shellRows, fetch);
        std::printf("%s: all columns of every customer (%d rows, %d lines from the shell, %d columns): median %.3f s\n", backend, wholeRows,
                    wholeShellRows, int(db::findTable(db::tblcustomer::table)->columnNames().size()), wholeSeconds);
    });
}
