#pragma once
// What the customer benchmarks share: a table of customers, the locator's list query as the
// engine's own shell runs it, and the median of a few runs.
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <vector>

namespace bench {

// Runs the measurements on a fresh database of the test backend (XW_TEST_BACKEND) holding that
// many customers (the first argument, 200,000 without one); returns the program's exit status.
// The caller makes the application object first.
using Measure = std::function<void(const QSqlDatabase& conn, const char* backend)>;
int onCustomers(int argc, char** argv, const Measure& measure);

// Writes that many customers with names, cities and states of a dealer's trade area.
void fillCustomers(const QSqlDatabase& conn, int customers);
// The locator's list query in the connected backend's words, with what the fetch sets before it.
QString locatorQuery(const QSqlDatabase& conn);
// The locator query's plan as the server ran it, on one line (PostgreSQL; empty on SQLite).
QString serverPlan(const QSqlDatabase& conn);
// The statement through the engine's own shell (sqlite3 or psql), read as it comes; returns
// seconds and the lines it printed, or -1 when it failed.
double shellSeconds(const QSqlDatabase& conn, const QString& sql, int* rows);
const char* shellName(const QSqlDatabase& conn);
double median(std::vector<double> v);

} // namespace bench
