// Start-up time of the quoting application with a full database (100,000 proposals and 10,000
// appointments) against its floor: a bare Qt window plus one ODBC connect and a count
// (startup_floor). The two alternate, each a process of its own, pair after pair; printed are
// each pair's ratio (xwplus's time over the floor's), their median and spread; target 1.3.
//
// xwplus reports that moment itself when XWPLUS_STARTUP_PROBE is set (see src/quoting/main.cpp):
// it prints "xwplus-startup-done ..." and ends; its message boxes are answered without waiting.
//
//   bench_startup [pairs]       SQLite, then PostgreSQL on the server of the XW_PG_* variables
//                               (bench/startup/run starts one on TCP, as workstations reach it)
#include "EachBackend.h"
#include "Harness.h"
#include "Settle.h"
#include "TestDatabase.h"

#include "LaunchTicket.h"
#include "PasswordHash.h"
#include "db/AppointmentsTable.h"
#include "db/DlrDataTable.h"
#include "db/QuoteIndexTable.h"
#include "db/Sql.h"
#include "db/TempDataTable.h"
#include "db/UsersTable.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <utility>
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

Run runOnce(const QString& program, const QStringList& arguments, const QByteArray& input,
            const QProcessEnvironment& env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    Run run;
    QElapsedTimer t;
    t.start();
    p.start(program, arguments);
    if (!p.waitForStarted(10000))
        return run;
    p.write(input);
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

} // namespace

int main(int argc, char** argv)
{
    const int pairs = argc > 1 ? qMax(5, atoi(argv[1])) : 11;
    if (qEnvironmentVariableIsEmpty("XW_TEST_BACKEND")) {
        QCoreApplication app(argc, argv);
        return bench::runOnEachBackend({{QString::number(pairs)}});
    }
    QCoreApplication app(argc, argv);
    TestDatabase::setUpEnvironment();
    // Goes after the database made from it, on every way out.
    struct DropTemplate
    {
        ~DropTemplate() { TestDatabase::dropTemplate(); }
    } dropTemplate;
    const bool pg = TestDatabase::backend() == db::Backend::PostgreSQL;
    TestDatabase tdb;
    {
        QSqlDatabase conn = tdb.open("bench-fill");
        QElapsedTimer t;
        t.start();
        fill(conn);
        bench::settle(conn);
        std::printf("backend %s (%s): %d proposals and %d appointments written in %.1f s\n",
                    pg ? "PostgreSQL" : "SQLite", pg ? qPrintable("server " + qEnvironmentVariable("XW_PG_HOST")) : "file",
                    kProposals, kAppointments, t.elapsed() / 1000.0);
    }
    db::closeConnection("bench-fill");
    // The launcher's side: a fresh ticket for every start, issued before the start is timed.
    const QSqlDatabase launcher = tdb.open("bench-launcher");
    const int benchUser = db::scalar(launcher, db::sqlText(launcher, "SELECT {ID} FROM {Users} WHERE {login} = 'bench'")).toInt();
    auto ticket = [&] { return LaunchTicket::issue(launcher, benchUser).toUtf8(); };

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
    const QString xwplus = QString(XW_BIN_DIR) + "/xwplus";
    const QString floor = QString(XW_BIN_DIR) + "/startup_floor";
    // As the launcher starts it: its ticket on standard input, "-" in the password's place.
    const QStringList xwArgs{"bench", "-", tdb.dsn()};
    const QByteArray floorLogin = pg ? (qgetenv("XW_PG_USER") + '\n' + qgetenv("XW_PG_PASSWORD")) : QByteArray("\n");

    for (const auto& [program, args] : {std::pair{xwplus, xwArgs}, std::pair{floor, QStringList{tdb.dsn()}}}) {
        const Run warmUp = runOnce(program, args, program == xwplus ? ticket() : floorLogin, env);
        if (warmUp.wallMs < 0) {
            std::printf("%s did not report its start-up: %s\n", qPrintable(QFileInfo(program).fileName()),
                        qPrintable(warmUp.messages));
            return 1;
        }
        if (program == xwplus)
            std::printf("messages shown: %s\n", qPrintable(QString(warmUp.messages).replace('\n', " / ")));
    }
    bool failed = false;
    QList<double> inner;
    auto timed = [&](const QString& program, const QStringList& args, const QByteArray& input, bool ours) {
        const Run r = runOnce(program, args, input, env);
        if (r.wallMs < 0) {
            std::printf("a run of %s failed: %s\n", qPrintable(QFileInfo(program).fileName()), qPrintable(r.messages));
            failed = true;
            return 0.0;
        }
        if (ours)
            inner << double(r.innerMs);
        return r.wallMs / 1000;
    };
    bench::Alternation a(QString("start-up of xwplus, %1, process start to the start window with its notices done")
                             .arg(pg ? "PostgreSQL" : "SQLite"),
                         bench::Ratio::Time);
    a.ours("xwplus", [&] { return timed(xwplus, xwArgs, ticket(), true); });
    a.reference("the floor (a bare Qt window, one ODBC connect and count)",
                [&] { return timed(floor, {tdb.dsn()}, floorLogin, false); }, 1.3);
    const QList<bench::Summary> s = a.run(pairs);
    std::printf("  inside xwplus from main(): median %.0f ms\n", bench::median(inner));
    return failed ? 1 : 0;
}
