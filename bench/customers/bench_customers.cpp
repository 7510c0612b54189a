// The customer locator fetches every customer once when it opens. This measures that fetch on a
// table of 200,000 customers, through the data-access class as the locator calls it, and prints
// it beside the same query run by the engine's own shell (sqlite3 or psql) on the same database.
//
//   bench_customers [customers]   SQLite; with the XW_PG_* variables of scripts/pg-server and
//                                 XW_TEST_BACKEND=pg, PostgreSQL (bench/customers/run does both)
#include "CustomerBench.h"

#include "clsCustomerFetcher.h"
#include "db/CustomerTable.h"
#include "db/Sql.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {

constexpr int kRuns = 3;

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return bench::onCustomers(argc, argv, [](const QSqlDatabase& conn, const char* backend) {
        const QString sql = bench::locatorQuery(conn);
        std::vector<double> fetch, whole, shell;
        int fetched = 0, wholeRows = 0, shellRows = 0;
        QElapsedTimer timer;
        for (int run = 0; run < kRuns; ++run) {
            timer.start();
            fetched = clsCustomerFetcher(conn).GetLocatorList().rowCount();
            fetch.push_back(timer.nsecsElapsed() / 1e9);
            shell.push_back(bench::shellSeconds(conn, sql, &shellRows));
        }
        // Once: every column through Qt's value-by-value reading, for comparison.
        timer.start();
        wholeRows = clsCustomerFetcher(conn).GetList().rowCount();
        whole.push_back(timer.nsecsElapsed() / 1e9);
        std::printf("%s: locator list fetch (%d rows, 5 columns):      median %.3f s, first %.3f s  (target 1 s)\n",
                    backend, fetched, bench::median(fetch), fetch.front());
        std::printf("%s: same query through %-7s (%d rows):            median %.3f s\n", backend,
                    bench::shellName(conn), shellRows, bench::median(shell));
        std::printf("%s: all columns of every customer (%d rows, %d columns): %.3f s\n", backend, wholeRows,
                    int(db::findTable(db::tblcustomer::table)->columnNames().size()), bench::median(whole));
    });
}
