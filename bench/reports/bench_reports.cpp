// The report viewer on a dealer's ten years of proposals: "Proposals by Status" without narrowing,
// from Next on the wizard's Preview tab until the viewer stands with its first page painted,
// alternating with a bare window of the viewer's size opened and painted the same way; printed
// beside each pair are the time until every row is read (beside the window), the resident memory
// after the first page, once every row is read, after a zoom to 200 % and after the zoom back to
// 100 %. Targets: the first page within 1 s, resident memory within 300 MB.
//
// The database (100,000 proposals, or XW_BENCH_PROPOSALS) is built at the first run and kept for
// the next ones: SQLite in XW_BENCH_KEEP (the build folder's bench-reports), PostgreSQL as a
// database of its own on the server that bench/reports/run keeps.
//
//   bench_reports [pairs]     SQLite, then PostgreSQL on the server of the XW_PG_* variables
#include "Harness.h"
#include "Memory.h"
#include "ProposalBench.h"
#include "Settle.h"
#include "TestDatabase.h"

#include "Installer.h"
#include "ReportDocument.h"
#include "ReportView.h"
#include "ReportWindows.h"
#include "XwWindows.h"
#include "Xwdeclr.h"
#include "db/Connection.h"
#include "db/QuoteIndexTable.h"
#include "db/Sql.h"
#include "frmReportWizard.h"
#include "frmViewer.h"
#include "fakes/ScopedFakes.h"
#include "platform/Folders.h"
#include "platform/ProgramTitle.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTabWidget>
#include <cstdio>

namespace {

constexpr double kTargetSeconds = 1.0;
constexpr qint64 kTargetMb = 300;
const char* const kReport = "Proposals by Status";

int proposalCount()
{
    const int n = qEnvironmentVariableIntValue("XW_BENCH_PROPOSALS");
    return n > 0 ? n : 100000;
}

void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

qint64 residentMb()
{
    return bench::statusKb("VmRSS:") / 1024;
}

// Ten years of proposals of 2,000 customers, in every status, lying in the table as a dealer's
// years leave them: numbered as they were made, the day of each not the order of the rows (a
// proposal is entered late, imported, re-saved).
void fill(const QSqlDatabase& conn, int count)
{
    namespace q = db::quoteindex;
    const int statuses[] = {0, 0, 0, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 32};
    QRandomGenerator rnd(2016);
    const QDate first = QDate::currentDate().addYears(-10);
    db::Transaction tx(conn);
    QList<QVariantList> rows;
    for (int i = 0; i < count; ++i) {
        const QDateTime quoted(first.addDays(int(rnd.bounded(3650))), QTime(7 + int(rnd.bounded(10)), int(rnd.bounded(60))));
        const int customer = int(rnd.bounded(2000));
        rows.append({QString("C%1").arg(customer, 5, 10, QChar('0')), QString::number(100000 + i), quoted,
                     quoted.addDays(7 + int(rnd.bounded(21))), int(rnd.bounded(6)),
                     statuses[rnd.bounded(int(std::size(statuses)))], QString("Customer %1 Lift Service").arg(customer),
                     QString("SN%1").arg(i), double(rnd.bounded(9000)) / 100, double(rnd.bounded(12000)) / 100,
                     double(rnd.bounded(800000)) / 100, double(rnd.bounded(300000)) / 100, 1 + int(rnd.bounded(4))});
        if (rows.size() == 5000 || i + 1 == count) {
            db::insertRows(conn, q::table,
                           {q::ACCOUNT, q::Quote, q::QuoteDate, q::ContactDate, q::ContactType, q::Status, q::CustName,
                            q::TruckSn, q::TransChrg, q::TravelChrg, q::Parts, q::Labor, q::ServZone},
                           rows);
            rows.clear();
        }
    }
    tx.commit();
}

int proposalsIn(const QSqlDatabase& conn)
{
    try {
        return db::scalar(conn, db::sqlText(conn, "SELECT count(*) FROM {QuoteIndex}")).toInt();
    } catch (const db::DbError&) {
        return -1; // no schema yet
    }
}

// The kept database behind a data source name of its own, built when it is missing or holds
// another number of proposals; opened as the program's connection.
QSqlDatabase keptDatabase(const TestDatabase& scratch, int count)
{
    const bool pg = TestDatabase::backend() == db::Backend::PostgreSQL;
    // v2: the rows no longer lie in date order.
    const QString name = QString("xwbench_reports_v2_%1").arg(count);
    QString where;
    if (pg) {
        QSqlDatabase admin = db::openInstallationConnection("xwtest_admin", "bench-admin");
        if (db::scalar(admin, "SELECT count(*) FROM pg_database WHERE datname = ?", {name}).toInt() == 0)
            db::exec(admin, "CREATE DATABASE " + name);
        admin = QSqlDatabase();
        db::closeConnection("bench-admin");
        where = name + " on " + qEnvironmentVariable("XW_PG_HOST") + ":" + qEnvironmentVariable("XW_PG_PORT");
    } else {
        QDir().mkpath(QStringLiteral(XW_BENCH_KEEP));
        where = QDir(QStringLiteral(XW_BENCH_KEEP)).filePath(name + ".db");
    }
    const QString dsn = scratch.addAlias(name, {"Database=" + (pg ? name : where)});
    QSqlDatabase conn = db::openInstallationConnection(dsn);
    const int held = proposalsIn(conn);
    if (held == count) {
        std::printf("kept database %s: %d proposals\n", qPrintable(where), held);
    } else {
        if (held > 0)
            db::exec(conn, db::sqlText(conn, "DELETE FROM {QuoteIndex}"));
        if (held < 0)
            Installer::installSchema(conn);
        const double s = bench::seconds([&] { fill(conn, count); });
        std::printf("built %s: %d proposals in %.1f s\n", qPrintable(where), count, s);
    }
    bench::settle(conn);
    Installer::seedReports(conn, QDir(platform::programFolder()).filePath("reports"));
    std::fflush(stdout);
    return conn;
}

// The wizard open on its Preview tab with the report chosen, as a clerk leaves it before Next.
frmReportWizard* wizardReady()
{
    XwWindows::showModal(XwWindows::Window::frmReportWizard);
    auto* w = qobject_cast<frmReportWizard*>(XwWindows::loaded(XwWindows::Window::frmReportWizard));
    const auto items = w->lstReports->findItems(kReport, Qt::MatchExactly);
    if (items.isEmpty())
        qFatal("the report catalogue has no \"%s\"", kReport);
    w->lstReports->setCurrentItem(items.first());
    w->tabReports->setCurrentIndex(frmReportWizard::TabPreview);
    settle();
    return w;
}

void closeWizard()
{
    XwWindows::unload(XwWindows::Window::frmReportWizard);
    settle();
}

struct Opening
{
    double seconds = 0;
    int pages = 0;
    qint64 shownMb = 0, wholeMb = 0, zoomedMb = 0, backMb = 0;
    double whole = 0, zoomIn = 0, zoomBack = 0;
};

Opening openViewer()
{
    Opening o;
    frmReportWizard* w = wizardReady();
    o.seconds = bench::seconds([&] {
        w->cmdNext[frmReportWizard::TabPreview]->click();
        settle();
    });
    o.shownMb = residentMb();
    frmViewer* viewer = w->viewer();
    ReportView* view = viewer->CRViewer91;
    o.pages = view->pageCount();
    if (o.pages == 0 || !view->pageComplete(0) || !view->pagesKept().contains(0))
        qFatal("the first page was not painted");
    // The rest of the rows, read beside the window.
    o.whole = o.seconds + bench::seconds([&] {
        while (viewer->reading())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    });
    o.wholeMb = residentMb();
    if (view->pageCount() != o.pages)
        qFatal("the page count changed once every row was read");
    o.zoomIn = bench::seconds([&] {
        view->setZoom(2.0);
        settle();
    });
    o.zoomedMb = residentMb();
    o.zoomBack = bench::seconds([&] {
        view->setZoom(1.0);
        settle();
    });
    o.backMb = residentMb();
    closeWizard();
    return o;
}

double bareWindow()
{
    return bench::seconds([] {
        QDialog d;
        d.setWindowState(Qt::WindowMaximized);
        d.show();
        settle();
    });
}

int measure(int pairs)
{
    platform::setProgramTitle("Xwplus");
    platform::setProgramFolder(QStringLiteral(XW_BIN_DIR));
    TestDatabase scratch;
    fakes::ScopedFakes fakes;
    fakes.clock.set(QDateTime::currentDateTime());
    const int count = proposalCount();
    QSqlDatabase conn = keptDatabase(scratch, count);
    ReportWindows::registerWindows();
    XwWindows::setModalRunner([](QDialog& d) {
        d.open();
        return 0;
    });
    Xwdeclr::reset();
    const bool pg = TestDatabase::backend() == db::Backend::PostgreSQL;
    const QString backend = pg ? "PostgreSQL over TCP" : "SQLite";

    // The report's query alone, its rows read into memory.
    {
        const reports::ReportDefinition d =
            reports::ReportDefinition::load(QDir(platform::programFolder()).filePath("reports/ProposalsByStatus.json"));
        bench::resetPeak();
        const qint64 before = residentMb();
        int rows = 0;
        const double s = bench::seconds([&] { rows = reports::runQuery(conn, d, {}).rowCount(); });
        std::printf("%s, the report's query alone: %d rows in %s; peak %lld MB over the %lld MB before\n", qPrintable(backend),
                    rows, qPrintable(bench::duration(s)), bench::statusKb("VmHWM:") / 1024 - before, before);
    }

    const Opening cold = openViewer();
    std::printf("%s, first opening in the run: %s, %d pages; resident %lld MB; every row read after %s, %lld MB; after 200 %% "
                "%lld MB, back at 100 %% %lld MB\n",
                qPrintable(backend), qPrintable(bench::duration(cold.seconds)), cold.pages, cold.shownMb,
                qPrintable(bench::duration(cold.whole)), cold.wholeMb, cold.zoomedMb, cold.backMb);
    QList<Opening> runs;
    bench::Alternation a(QString("%1, \"%2\" of %3 proposals, Next to the first page shown").arg(backend, kReport).arg(count),
                         bench::Ratio::Time);
    a.ours("the viewer", [&] {
        runs << openViewer();
        const Opening& o = runs.last();
        std::printf("    %d pages; resident %lld MB; every row read after %s, %lld MB; after 200 %% %lld MB (zoom %s), back at "
                    "100 %% %lld MB (%s)\n",
                    o.pages, o.shownMb, qPrintable(bench::duration(o.whole)), o.wholeMb, o.zoomedMb,
                    qPrintable(bench::duration(o.zoomIn)), o.backMb, qPrintable(bench::duration(o.zoomBack)));
        return o.seconds;
    });
    a.reference("a bare window of the viewer's size", bareWindow);
    const QList<bench::Summary> s = a.run(pairs);
    auto medianOf = [&](auto field) {
        QList<double> v;
        for (const Opening& o : runs)
            v << double(field(o));
        return bench::median(v);
    };
    const double first = s.value(0).oursMedianSeconds;
    const double shown = medianOf([](const Opening& o) { return o.shownMb; });
    const double wholeMb = medianOf([](const Opening& o) { return o.wholeMb; });
    const double whole = medianOf([](const Opening& o) { return o.whole; });
    const double zoomed = medianOf([](const Opening& o) { return o.zoomedMb; });
    const double back = medianOf([](const Opening& o) { return o.backMb; });
    const double worst = std::max({shown, wholeMb, zoomed, back});
    std::printf("%s: first page shown, median %s, target %s: %s; every row read, median %s; resident memory, medians: %.0f MB "
                "shown, %.0f MB every row read, %.0f MB at 200 %%, %.0f MB back at 100 %%, target %lld MB: %s\n",
                qPrintable(backend), qPrintable(bench::duration(first)), qPrintable(bench::duration(kTargetSeconds)),
                first <= kTargetSeconds ? "met" : "NOT met", qPrintable(bench::duration(whole)), shown, wholeMb, zoomed, back,
                kTargetMb, worst <= kTargetMb ? "met" : "NOT met");
    std::fflush(stdout);
    conn = QSqlDatabase();
    db::closeConnection();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return bench::windowsMain(argc, argv, measure);
}
