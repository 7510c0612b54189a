#pragma once
// What the lookup benchmarks share: figures of repeated runs, and the same statements timed by
// the engine's own shell (sqlite3 or psql, with its timer) on the benchmark's database.
#include <QElapsedTimer>
#include <QList>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <vector>

namespace fakes {
class ScopedFakes;
}

namespace lookupbench {

inline constexpr int kRuns = 100;

struct Figures
{
    std::vector<double> ms;
    double median() const;
    double slowest() const;
};

// A statement with its values written in, for the shell, which cannot bind them.
QString withValues(const QString& sql, const QVariantList& params);

// Runs each group of statements in one shell session with its timer on; a run's time is the sum
// of its statements' times.
Figures shell(const QSqlDatabase& conn, const QList<QStringList>& runs);

// Our operations alternating with the shell (bench::Alternation): each pair is a round of
// kRuns / pairs operations, then the shell running the statements they stand for in one session,
// timed by the shell. one runs one operation, returns its milliseconds and sets its statements.
struct Step
{
    Figures ours, theirs;
};
Step alternate(const QSqlDatabase& conn, const char* backend, const char* what, const std::function<double(QStringList& statements)>& one);

// One line: our median and slowest beside the target, the shell's median and the ratio.
void print(const char* backend, const char* what, const Figures& ours, const Figures& theirs, double target);

// Runs a measurement on a fresh database of the backend that XW_TEST_BACKEND names (offscreen,
// the lookups registered, the doubles installed so that no box waits for a person); a thrown
// error is printed. Returns the program's exit code.
using Measure = std::function<void(const QSqlDatabase& conn, const char* backend, fakes::ScopedFakes& fakes)>;
int onDatabase(int argc, char** argv, const Measure& measure);

// After the rows are written: PostgreSQL's statistics as its autovacuum would leave them.
void settle(const QSqlDatabase& conn);

inline double elapsedMs(const QElapsedTimer& t)
{
    return t.nsecsElapsed() / 1e6;
}

} // namespace lookupbench
