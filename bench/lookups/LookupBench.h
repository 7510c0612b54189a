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
    double p95() const;
    double slowest() const;
};

// A statement with its values written in, for the shell, which cannot bind them.
QString withValues(const QString& sql, const QVariantList& params);

// Runs each group of statements in one shell session with its timer on; a run's time is the sum
// of its statements' times.
Figures shell(const QSqlDatabase& conn, const QList<QStringList>& runs);

// One line: a step's median, 95th percentile and slowest beside the target.
void print(const char* backend, const char* what, const Figures& ours, double target);

// Runs a lookup's steps `runs` times in the harness's alternating pairs: each pair runs a share of
// the runs through the lookup's own code (one call of ourRun per run; it times its steps into its
// own figures and appends the statements it ran, one run's joined by ";\n"), then the engine's
// shell runs the same statements. Prints each pair's ratio (our time over the shell's), their
// median and spread, and resident memory.
using OurRun = std::function<void(int run, QStringList& statements)>;
void alternate(const QSqlDatabase& conn, const QString& title, int runs, const OurRun& ourRun);

// Runs a measurement on a fresh database of the backend that XW_TEST_BACKEND names (offscreen,
// the lookups registered, the doubles installed so that no box waits for a person); a thrown
// error is printed. Returns the program's exit code.
using Measure = std::function<void(const QSqlDatabase& conn, const char* backend, fakes::ScopedFakes& fakes)>;
int onDatabase(int argc, char** argv, const Measure& measure);

inline double elapsedMs(const QElapsedTimer& t)
{
    return t.nsecsElapsed() / 1e6;
}

} // namespace lookupbench
