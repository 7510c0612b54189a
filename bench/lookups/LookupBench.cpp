/*
 * Gives the lookup benchmarks their shared tools: a summary of one step's milliseconds, and a way
 * to time the same statements in the engine's own shell. withValues writes bound values into a
 * statement. shell pipes such statements into sqlite3 or psql with its timer on and sums the
 * printed times back per run. alternate joins both through bench::Alternation, where each pair's
 * reference replays exactly the statements that its own half just collected in pending.
 */
#include "LookupBench.h"

#include "Harness.h"

#include "LookupWindows.h"
#include "TestDatabase.h"
#include "db/Sql.h"
#include "fakes/ScopedFakes.h"

#include <QApplication>

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace lookupbench {

// For an even count this takes the upper middle: of 4 values, index 2, the third smallest. An
// empty list gives -1.
double Figures::median() const
{
    std::vector<double> v = ms;
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

// Worked ranks: 100 runs give index ceil(95) - 1 = 94, the 95th smallest; 10 runs give index 9,
// the slowest; 1 run gives index 0.
double Figures::p95() const
{
    std::vector<double> v = ms;
    std::sort(v.begin(), v.end());
    // The nearest rank: the value that 95 of 100 runs do not exceed.
    return v.empty() ? -1 : v[size_t(std::max(0.0, std::ceil(0.95 * double(v.size())) - 1))];
}

double Figures::slowest() const
{
    return ms.empty() ? -1 : *std::max_element(ms.begin(), ms.end());
}

// Each value replaces the next "?" in turn, a string quoted with its single quotes doubled and any
// other value written as its text: "a = ? AND b = ?" with "O'N" and 3 gives "a = 'O''N' AND b =
// 3". Values beyond the last mark are dropped; marks beyond the last value stay.
QString withValues(const QString& sql, const QVariantList& params)
{
    QString out;
    qsizetype from = 0;
    for (const QVariant& v : params) {
        // Written in from left to right: a value holding "?" is not taken for the next mark.
        const qsizetype mark = sql.indexOf('?', from);
        if (mark < 0)
            break;
        const QString literal = v.typeId() == QMetaType::QString ? "'" + v.toString().replace("'", "''") + "'" : v.toString();
        out += sql.mid(from, mark - from) + literal;
        from = mark + 1;
    }
    return out + sql.mid(from);
}

Figures shell(const QSqlDatabase& conn, const QList<QStringList>& runs)
{
    QProcess p;
    QStringList args;
    QString script;
    const bool pg = db::backendOf(conn) == db::Backend::PostgreSQL;
    if (pg) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PGPASSWORD", qEnvironmentVariable("XW_PG_PASSWORD"));
        p.setProcessEnvironment(env);
        // -X skips the user's startup file, -q -A -t keep the output to rows and timing lines, and
        // -f - reads the script from standard input.
        args << "-X" << "-q" << "-A" << "-t" << "-h" << qEnvironmentVariable("XW_PG_HOST") << "-p"
             << qEnvironmentVariable("XW_PG_PORT", "5432") << "-U" << qEnvironmentVariable("XW_PG_USER") << "-d"
             << db::scalar(conn, "SELECT current_database()").toString() << "-f" << "-";
        script = "\\timing on\n";
        p.start("psql", args);
    } else {
        args << "-readonly" << db::select(conn, "PRAGMA database_list").text("file");
        script = ".timer on\n";
        p.start("sqlite3", args);
    }
    for (const QStringList& run : runs)
        for (const QString& statement : run)
            script += statement + ";\n";
    Figures f;
    // A shell that does not start within 10 seconds yields no times, so median, p95 and slowest
    // all give -1.
    if (!p.waitForStarted(10000))
        return f;
    p.write(script.toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(600000);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    // A statement the shell refused would shift every time after it: say so.
    const QString errors = QString::fromUtf8(p.readAllStandardError()).trimmed();
    if (!errors.isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(errors.left(2000)));
    static const QRegularExpression sqliteTime("^Run Time: real ([0-9.]+)", QRegularExpression::MultilineOption);
    static const QRegularExpression pgTime("^Time: ([0-9.]+) ms", QRegularExpression::MultilineOption);
    std::vector<double> each;
    // sqlite3 prints seconds and psql milliseconds: "Run Time: real 0.012" becomes 12 ms.
    for (auto it = (pg ? pgTime : sqliteTime).globalMatch(out); it.hasNext();)
        each.push_back(it.next().captured(1).toDouble() * (pg ? 1 : 1000));
    // Times are handed out in order, each run taking as many as it has statements: runs of 2 and 1
    // statements with times 1.0, 2.0 and 0.5 get 3.0 and 0.5. Once the times run out, the
    // remaining runs get 0.
    size_t k = 0;
    for (const QStringList& run : runs) {
        double ms = 0;
        for (qsizetype s = 0; s < run.size() && k < each.size(); ++s)
            ms += each[k++];
        f.ms.push_back(ms);
    }
    return f;
}

void print(const char* backend, const char* what, const Figures& ours, double target)
{
    std::printf("%s: %-30s median %7.2f ms, p95 %7.2f ms, slowest %7.2f ms (target %3.0f ms at p95: %s)\n", backend, what,
                ours.median(), ours.p95(), ours.slowest(), target, ours.p95() <= target ? "met" : "NOT met");
}

void alternate(const QSqlDatabase& conn, const QString& title, int runs, const OurRun& ourRun)
{
    const int pairs = bench::pairs();
    // Runs are split over the pairs, rounded up: 100 runs in 7 pairs are 15 a pair, the last pair
    // getting the 10 left. next is shared, so each run index is used once.
    const int perPair = (runs + pairs - 1) / pairs;
    int next = 0;
    QStringList pending;
    bench::Alternation a(title, bench::Ratio::Time);
    a.ours("lookup", [&] {
        // Cleared at each of our turns, so the reference that follows replays only this pair's
        // statements.
        pending.clear();
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < perPair && next < runs; ++i)
            ourRun(next++, pending);
        return double(t.nsecsElapsed()) / 1e9;
    });
    a.reference("the engine's shell", [&] {
        QList<QStringList> each;
        // A run's statements were joined by ";\n"; split again, the shell times each one.
        for (const QString& run : std::as_const(pending))
            each << run.split(";\n");
        double ms = 0;
        for (double m : shell(conn, each).ms)
            ms += m;
        return ms / 1000;
    });
    a.run(pairs);
}

int onDatabase(int argc, char** argv, const Measure& measure)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QString why;
    // A backend that cannot be reached skips the benchmark with exit code 0.
    if (!TestDatabase::available(&why)) {
        std::printf("skipped: %s\n", qPrintable(why));
        return 0;
    }
    TestDatabase::setUpEnvironment();
    const char* backend = TestDatabase::backend() == db::Backend::PostgreSQL ? "PostgreSQL" : "SQLite";
    try {
        TestDatabase tdb;
        QSqlDatabase conn = tdb.open();
        fakes::ScopedFakes fakes;
        LookupWindows::registerWindows();
        measure(conn, backend, fakes);
        // The local copy of the connection is dropped before db::closeConnection, so no handle
        // remains on it when it closes.
        conn = QSqlDatabase();
        db::closeConnection();
    } catch (const std::exception& e) {
        std::printf("%s: failed: %s\n", backend, e.what());
        return 1;
    }
    return 0;
}

} // namespace lookupbench
