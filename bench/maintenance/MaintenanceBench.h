#pragma once
// What the planned-maintenance benchmarks share: timing the windows' work, the same SQL through
// the engine's own shell (sqlite3 or psql) timed by the shell, alternated and printed.
#include "Harness.h"
#include "TestDatabase.h"
#include "db/Connection.h"
#include "db/Sql.h"
#include "platform/MessageBoxes.h"

#include <QElapsedTimer>
#include <QLocale>
#include <QProcess>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace bench {

// The statements through the engine's shell, timed by the shell itself (.timer, \timing), so
// that the shell's start does not count; returns milliseconds, or -1 when it failed.
inline double shellMs(const QSqlDatabase& conn, const QString& sql)
{
    QProcess p;
    QStringList args;
    QString program;
    QString script;
    const bool pg = db::backendOf(conn) == db::Backend::PostgreSQL;
    if (pg) {
        program = "psql";
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PGPASSWORD", qEnvironmentVariable("XW_PG_PASSWORD"));
        p.setProcessEnvironment(env);
        args << "-X" << "-q" << "-A" << "-t" << "-h" << qEnvironmentVariable("XW_PG_HOST") << "-p"
             << qEnvironmentVariable("XW_PG_PORT", "5432") << "-U" << qEnvironmentVariable("XW_PG_USER") << "-d"
             << db::scalar(conn, "SELECT current_database()").toString();
        script = "\\timing on\n" + sql + "\n";
    } else {
        program = "sqlite3";
        args << db::select(conn, "PRAGMA database_list").text("file");
        script = ".timer on\n" + sql + "\n";
    }
    p.start(program, args);
    if (!p.waitForStarted(10000))
        return -1;
    p.write(script.toUtf8());
    p.closeWriteChannel();
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return -1;
    double ms = 0;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
        if (pg && line.startsWith("Time: "))
            ms += line.section(' ', 1, 1).toDouble();
        else if (!pg && line.startsWith("Run Time: real "))
            ms += line.section(' ', 3, 3).toDouble() * 1000;
    }
    return ms;
}

// A step of a window alternating with the same SQL through the shell (bench::Alternation), pairs
// as many as runs; prints the pairs, then our median and slowest beside the target.
inline void alternate(const char* what, int runs, const std::function<double()>& oursMs, const QSqlDatabase& conn, const QString& sql,
                      double target)
{
    QList<double> mine;
    Alternation pairs(QString("  ") + what, Ratio::Time);
    pairs.ours(what, [&] {
        const double ms = oursMs();
        mine << ms;
        return ms / 1000;
    });
    pairs.reference("same SQL through the shell", [&] { return shellMs(conn, sql) / 1000; });
    pairs.run(runs);
    std::printf("  %-34s median %7.2f ms, slowest %7.2f ms (target %.0f ms)\n", what, bench::median(mine),
                *std::max_element(mine.begin(), mine.end()), target);
}

// Milliseconds the work takes.
inline double ms(const std::function<void()>& work)
{
    return seconds(work) * 1000;
}

// Boxes nobody answers: the benchmark expects none, so each is shown on the output.
class SilentBoxes : public platform::MessageBoxes
{
public:
    platform::Answer show(const QString& text, platform::Buttons buttons, platform::Icon, const QString&,
                          int defaultButton) override
    {
        std::printf("  unexpected message: %s\n", qPrintable(text));
        return defaultAnswer(buttons, defaultButton);
    }
    std::optional<QString> input(const QString&, const QString&, const QString& d) override { return d; }
};

// The start of a benchmark, once its application object exists: the locale and folders of the
// tests, the number of runs (the first argument, else the default), the database environment and
// boxes nobody answers. ready is false, after saying why, when no database can be had.
class Start
{
public:
    Start(int argc, char** argv, int defaultRuns)
        : runs(argc > 1 ? qMax(1, QString(argv[1]).toInt()) : defaultRuns)
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QStandardPaths::setTestModeEnabled(true);
        QString why;
        ready = TestDatabase::available(&why);
        if (!ready) {
            std::printf("skipped: %s\n", qPrintable(why));
            return;
        }
        TestDatabase::setUpEnvironment();
        platform::setMessageBoxes(&m_boxes);
    }
    ~Start() { platform::setMessageBoxes(nullptr); }
    Start(const Start&) = delete;
    Start& operator=(const Start&) = delete;

    const int runs;
    bool ready = false;

private:
    SilentBoxes m_boxes;
};

} // namespace bench
