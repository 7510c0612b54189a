// Start-up time of the quoting application with a full database: 100,000 proposals and 10,000
// appointments. Runs the real xwplus program (offscreen), alternating (bench::Alternation) with the
// floor (this program with --floor: a bare Qt window, one ODBC connect and a count), and prints
// the pairs' ratios and the median time from the start of the process to the start window shown
// with its day's notices done.
//
// xwplus reports that moment itself when XWPLUS_STARTUP_PROBE is set (see src/quoting/main.cpp):
// it prints "xwplus-startup-done ..." and ends; its message boxes are answered without waiting.
//
//   bench_startup [runs]        SQLite; with the XW_PG_* variables of scripts/test and
//                               XW_TEST_BACKEND=pg, PostgreSQL
#include "Harness.h"
#include "TestDatabase.h"

#include "PasswordHash.h"
#include "db/AppointmentsTable.h"
#include "db/DlrDataTable.h"
#include "db/QuoteIndexTable.h"
#include "db/Sql.h"
#include "db/TempDataTable.h"
#include "db/UsersTable.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int kProposals = 100000;
constexpr int kAppointments = 10000;
const char* const kPassword = "Bench1";

void fill(const QSqlDatabase& conn)
{
    namespace q = db::quoteindex;
    namespace a = db::appointments;
    QRandomGenerator rnd(1996);
    const QDate today = QDate::currentDate();
    db::Transaction tx(conn);
    db::insertRows(conn, db::users::table,
                   {db::users::login, db::users::name, db::users::password, db::users::admin, db::users::xwplus},
                   {{"bench", "Bench", PasswordHash::hash(kPassword), 1, 1}});
    db::insertRows(conn, db::dlrdata::table,
                   {db::dlrdata::DEALERSHIP_NAME, db::dlrdata::ServRate(1), db::dlrdata::TrvlRate(1),
                    db::dlrdata::TransRate(1), db::dlrdata::MARK_UP_FACTOR},
                   {{"Bench Lift Trucks", 85.0, 60.0, 70.0, 1.25}});
    db::insertRows(conn, db::tempdata::table, {db::tempdata::Version, db::tempdata::Date},
                   {{"U.S.", QDateTime(today.addDays(-20), QTime(0, 0))}});

    QList<QVariantList> rows;
    rows.reserve(kProposals);
    for (int i = 0; i < kProposals; ++i) {
        // Three years of proposals; about one in four still open.
        const QDateTime quoted(today.addDays(-int(rnd.bounded(3 * 365))), QTime(8 + int(rnd.bounded(9)), 0));
        const QDateTime contact = quoted.addDays(14);
        rows.append({QString("C%1").arg(rnd.bounded(5000), 6, 10, QChar('0')), QString::number(250000000 + i), quoted,
                     contact, int(rnd.bounded(5)), rnd.bounded(4) == 0 ? 0 : 1 + int(rnd.bounded(10)),
                     QString("Customer %1").arg(rnd.bounded(5000)), QString("SN%1").arg(i), 0.0, 45.0,
                     double(rnd.bounded(500000)) / 100, double(rnd.bounded(200000)) / 100, 1 + int(rnd.bounded(4))});
    }
    db::insertRows(conn, q::table,
                   {q::ACCOUNT, q::Quote, q::QuoteDate, q::ContactDate, q::ContactType, q::Status, q::CustName,
                    q::TruckSn, q::TransChrg, q::TravelChrg, q::Parts, q::Labor, q::ServZone},
                   rows);
    rows.clear();
    for (int i = 0; i < kAppointments; ++i) {
        const QDate day = today.addDays(int(rnd.bounded(730)) - 365);
        rows.append({QDateTime(day, QTime(0, 0)), QString("%1:00 AM").arg(1 + rnd.bounded(11)), int(rnd.bounded(6)),
                     QString("Appointment %1").arg(i), QVariant()});
    }
    db::insertRows(conn, a::table, {a::AppointDate, a::AppointTime, a::AppointType, a::AppointNotes, a::Sched}, rows);
    tx.commit();
}

struct Run
{
    double wallMs = -1;   // process start to the start window done, as this program saw it
    long long innerMs = -1; // main() to the start window done, as xwplus measured it
    QString messages;
};

Run runOnce(const QString& program, const QStringList& args, const QProcessEnvironment& env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    Run run;
    QElapsedTimer t;
    t.start();
    // As the launcher starts it: the password on standard input, "-" in its place.
    p.start(program, args);
    if (!p.waitForStarted(10000))
        return run;
    p.write(kPassword);
    p.closeWriteChannel();
    QByteArray out;
    while (!out.contains('\n') && p.waitForReadyRead(30000))
        out += p.readAllStandardOutput();
    run.wallMs = t.nsecsElapsed() / 1e6;
    p.waitForFinished(30000);
    out += p.readAllStandardOutput();
    run.messages = QString::fromUtf8(p.readAllStandardError()).trimmed();
    const QList<QByteArray> words = out.trimmed().split(' ');
    if (words.size() >= 2 && words[0] == "xwplus-startup-done")
        run.innerMs = words[1].toLongLong();
    else
        run.wallMs = -1;
    return run;
}

// The floor of a start-up: a bare Qt window shown, one ODBC connect and a count, reported as
// xwplus reports its own.
int floorRun(int argc, char** argv)
{
    QElapsedTimer t;
    t.start();
    QApplication app(argc, argv);
    QWidget window;
    window.resize(640, 480);
    window.show();
    QCoreApplication::processEvents();
    const QSqlDatabase conn = db::openInstallationConnection(QString::fromLocal8Bit(argv[2]), "floor");
    const qint64 proposals = db::scalar(conn, db::sqlText(conn, "SELECT count(*) FROM {QuoteIndex}")).toLongLong();
    std::printf("xwplus-startup-done %lld %lld\n", static_cast<long long>(t.elapsed()), static_cast<long long>(proposals));
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 2 && QByteArray(argv[1]) == "--floor")
        return floorRun(argc, argv);
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? qMax(1, atoi(argv[1])) : 9;
    QString why;
    if (!TestDatabase::available(&why)) {
        std::printf("skipped: %s\n", qPrintable(why));
        return 0;
    }
    TestDatabase::setUpEnvironment();
    // Goes after the database made from it, on every way out.
    struct DropTemplate
    {
        ~DropTemplate() { TestDatabase::dropTemplate(); }
    } dropTemplate;
    TestDatabase tdb;
    {
        QSqlDatabase conn = tdb.open("bench-fill");
        QElapsedTimer t;
        t.start();
        fill(conn);
        // A database in use has its statistics and visibility maps up to date (autovacuum).
        db::exec(conn, TestDatabase::backend() == db::Backend::PostgreSQL ? "VACUUM ANALYZE" : "ANALYZE");
        std::printf("backend %s: %d proposals and %d appointments written in %.1f s\n",
                    TestDatabase::backend() == db::Backend::PostgreSQL ? "PostgreSQL" : "SQLite", kProposals,
                    kAppointments, t.elapsed() / 1000.0);
    }
    db::closeConnection("bench-fill");

    // A private settings and runtime folder for the program; the runtime folder (the single-
    // instance lock) in memory, as the user's runtime folder is on a desktop.
    QTemporaryDir config;
    QTemporaryDir runtime(QFileInfo("/dev/shm").isDir() ? "/dev/shm/xwbench-XXXXXX" : QDir::tempPath() + "/xwbench-XXXXXX");
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XWPLUS_STARTUP_PROBE", "1");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CONFIG_HOME", config.path());
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    const QString program = QString(XW_BIN_DIR) + "/xwplus";

    const QStringList args{"bench", "-", tdb.dsn()};
    const Run warmUp = runOnce(program, args, env);
    if (warmUp.wallMs < 0) {
        std::printf("xwplus did not report its start-up: %s\n", qPrintable(warmUp.messages));
        return 1;
    }
    std::printf("messages shown: %s\n", qPrintable(QString(warmUp.messages).replace('\n', " / ")));
    QList<double> wall, inner;
    const auto timed = [&](const QString& exe, const QStringList& arguments, bool ours) {
        const Run r = runOnce(exe, arguments, env);
        if (r.wallMs < 0)
            qFatal("a start failed: %s", qPrintable(r.messages));
        if (ours) {
            wall << r.wallMs;
            inner << double(r.innerMs);
        }
        return r.wallMs / 1000;
    };
    bench::Alternation pairs(QString("start-up with %1 proposals, %2").arg(kProposals).arg(TestDatabase::backend() == db::Backend::PostgreSQL ? "PostgreSQL" : "SQLite"),
                             bench::Ratio::Time);
    pairs.ours("xwplus", [&] { return timed(program, args, true); });
    pairs.reference("floor (a bare Qt window, one ODBC connect and count)",
                    [&] { return timed(QCoreApplication::applicationFilePath(), {"--floor", tdb.dsn()}, false); }, 1.3);
    pairs.run(runs);
    std::printf("median of %lld runs: %.1f ms from process start to start window and notices done "
                "(inside xwplus: %.1f ms); target 250 ms\n",
                static_cast<long long>(wall.size()), bench::median(wall), bench::median(inner));
    return 0;
}
