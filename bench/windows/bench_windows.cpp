// Opening the windows on a dealer's ten years (100,000 proposals, 50,000 customers, 150,000
// trucks, 10,000 appointments, 500,000 OEM prices; written once and kept, see DealerDatabase.h)
// with the demo's few rows beside them (a dealer, a customer with a contact and a truck, the job
// catalogue): the road of a proposal's windows (New Quote, the customer, "Quote Repairs", the job
// list, a job) and each lookup and other window that opens on its own. The first opening of each
// in the run is timed once; the later ones alternate with the floor, a bare child window opened
// and closed the same way, and the road's windows once more each on a new connection; printed are
// the ratios and the medians; the target is 0.3 s for every opening. A list that goes on reading
// beside its window is timed once more until it is whole. On SQLite and, with the XW_PG_*
// variables (bench/windows/run starts a server on TCP and keeps it), PostgreSQL.
//
//   bench_windows [pairs]
#include "DealerDatabase.h"
#include "Harness.h"
#include "ProposalBench.h"
#include "ProposalRoad.h"
#include "Settle.h"

#include "CalendarWindows.h"
#include "CustomerWindows.h"
#include "LookupWindows.h"
#include "MaintenanceWindows.h"
#include "ProposalWindows.h"
#include "ReportWindows.h"
#include "fakes/ScopedFakes.h"
#include "platform/TimeZone.h"
#include "ProposalIndex.h"
#include "frmQuoteSel.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <cstdio>

namespace {

constexpr double kTargetSeconds = 0.3;

// Shown and drawn as a clerk sees it.
void settleShown()
{
    QCoreApplication::processEvents();
}

double timedOpen(const std::function<void()>& open)
{
    const double s = bench::seconds([&] {
        open();
        settleShown();
    });
    jw::closeAll();
    return s;
}

double bareWindow()
{
    return timedOpen([] {
        auto* w = new QWidget;
        w->resize(600, 400);
        // Into the frame as a child window goes, without the registry (it names only the program's windows).
        if (QMdiArea* area = XwWindows::mdiArea())
            area->addSubWindow(w)->show();
        w->show();
    });
}

struct Step
{
    QString name;
    std::function<void()> before; // untimed: the road up to the opening
    std::function<void()> open;
    std::function<void()> whole = {}; // a list read beside its window: waits until it is whole
};

frmStart* startWindow()
{
    road::startProgram();
    auto* start = new frmStart;
    XwWindows::adopt(XwWindows::Window::frmStart, start);
    return start;
}

void toCustomer()
{
    startWindow()->cmdQuote_Click();
    auto* find = road::loaded<frmCustFind>(XwWindows::Window::frmCustFind);
    find->fillList();
    QAbstractItemModel* customers = find->cboCustomer->model();
    for (int r = 0; r < customers->rowCount(); ++r)
        if (customers->index(r, 1).data().toString() == "Acme Warehousing")
            find->GetCustomerfplst(r);
}

void toServOp()
{
    toCustomer();
    road::loaded<frmCustFind>(XwWindows::Window::frmCustFind)->cmdPrepare_Click();
    road::loaded<frmCustData>(XwWindows::Window::frmCustData)->grdTrucks->selectRow(0);
}

void toJobList()
{
    toServOp();
    road::loaded<frmCustData>(XwWindows::Window::frmCustData)->cmdQuoteRepairs_Click();
    auto* servOp = road::loaded<frmServOp>(XwWindows::Window::frmServOp);
    road::chooseAdjustments(servOp);
}

// The road of a proposal's windows: the first steps() below.
constexpr int kRoadSteps = 5;

QList<Step> steps()
{
    QList<Step> s{
        {"New Quote: frmCustFind", [] { road::startProgram(); }, [] { startWindow()->cmdQuote_Click(); }},
        {"the customer: frmCustData", toCustomer, [] { road::loaded<frmCustFind>(XwWindows::Window::frmCustFind)->cmdPrepare_Click(); }},
        {"Quote Repairs: frmServOp", toServOp, [] { road::loaded<frmCustData>(XwWindows::Window::frmCustData)->cmdQuoteRepairs_Click(); }},
        {"the job list: frmJobDescrip", toJobList, [] { road::loaded<frmServOp>(XwWindows::Window::frmServOp)->cmdJobs_Click(); }},
        {"a job: frmJobForm",
         [] {
             toJobList();
             road::loaded<frmServOp>(XwWindows::Window::frmServOp)->cmdJobs_Click();
         },
         [] { road::loaded<frmJobDescrip>(XwWindows::Window::frmJobDescrip)->grdDesc_Click(1); }},
    };
    // Windows the start window and the menus open on their own (the tire, fork and chain lookups
    // open from a job, on its slot: not here).
    using XwWindows::Window;
    for (const Window window : {Window::frmQuoteSel, Window::frmStatusGraph, Window::frmF1Cal, Window::frmDlrInfo,
                                Window::frmOptions, Window::frmOEMparts, Window::frmReman, Window::frmNbrSearch,
                                Window::frmPMselect, Window::frmCustmJob, Window::frmJobCust, Window::frmCJupdate}) {
        if (XwWindows::isRegistered(window))
            s.append({XwWindows::nameOf(window), [] { road::startProgram(); }, [window] { XwWindows::show(window); }});
    }
    for (Step& step : s) {
        if (step.name == XwWindows::nameOf(Window::frmQuoteSel))
            step.whole = [] { road::loaded<frmQuoteSel>(Window::frmQuoteSel)->showWholeList(); };
        if (step.name.endsWith("frmCustFind"))
            step.whole = [] { road::loaded<frmCustFind>(Window::frmCustFind)->fillList(); };
    }
    return s;
}

// How the database reads the status graph's sums, on one line.
void printStatusPlan(const QSqlDatabase& conn)
{
    const bool pg = db::backendOf(conn) == db::Backend::PostgreSQL;
    const db::RecordSet plan = ProposalIndex::StatusTotals(conn, pg ? "EXPLAIN (ANALYZE) " : "EXPLAIN QUERY PLAN ");
    QStringList lines;
    for (int r = 0; r < plan.rowCount(); ++r)
        lines << plan.row(r).value(pg ? 0 : plan.fieldCount() - 1).toString().trimmed();
    std::printf("  the status graph's sums: %s\n", qPrintable(lines.join("; ")));
}

int measure(int pairs)
{
    TestDatabase tdb;
    bench::useDealerDatabase(tdb, [](const QSqlDatabase& c) { road::addData(c); });
    QSqlDatabase conn = tdb.open();
    fakes::ScopedFakes fakes;
    customers::registerWindows();
    proposals::registerWindows();
    LookupWindows::registerWindows();
    maintenance::registerWindows();
    CalendarWindows::registerWindows();
    ReportWindows::registerWindows();
    XwWindows::setModalRunner(road::answerAddressWindow);
    const bool pg = TestDatabase::backend() == db::Backend::PostgreSQL;
    const char* backend = pg ? "PostgreSQL" : "SQLite";
    std::printf("%s%s\n", backend, pg ? qPrintable(" on " + qEnvironmentVariable("XW_PG_HOST")) : "");
    QStringList slow;
    const QList<Step> all = steps();
    for (const Step& step : all) {
        // The first opening in this run: the program's first use of the window and its tables, as
        // a clerk meets it after the start-up; the pairs below time the later ones.
        step.before();
        const double first = timedOpen(step.open);
        std::printf("%s, %s: first opening %s, target %s: %s\n", backend, qPrintable(step.name), qPrintable(bench::duration(first)),
                    qPrintable(bench::duration(kTargetSeconds)), first <= kTargetSeconds ? "met" : "NOT met");
        if (first > kTargetSeconds)
            slow << step.name + " (first)";
        bench::Alternation a(QString("%1, %2").arg(backend, step.name), bench::Ratio::Time);
        a.ours(step.name, [&] {
            step.before();
            return timedOpen(step.open);
        });
        a.reference("a bare child window", bareWindow);
        const QList<bench::Summary> r = a.run(pairs);
        const double median = r.value(0).oursMedianSeconds;
        std::printf("  opening: median %s, target %s: %s\n", qPrintable(bench::duration(median)),
                    qPrintable(bench::duration(kTargetSeconds)), median <= kTargetSeconds ? "met" : "NOT met");
        if (median > kTargetSeconds)
            slow << step.name;
        if (step.name == XwWindows::nameOf(XwWindows::Window::frmStatusGraph))
            printStatusPlan(conn);
        if (step.whole) {
            QList<double> whole;
            for (int i = 0; i < pairs; ++i) {
                step.before();
                whole << timedOpen([&] {
                    step.open();
                    settleShown();
                    step.whole();
                    settleShown();
                });
            }
            std::printf("  opening until the whole list is in: median %s (read beside the open window)\n",
                        qPrintable(bench::duration(bench::median(whole))));
        }
        if (&step - all.data() < kRoadSteps) {
            // On a new connection: the driver's first look at each table the window reads.
            bench::Alternation fresh(QString("%1, %2 on a new connection").arg(backend, step.name), bench::Ratio::Time);
            fresh.ours(step.name, [&] {
                step.before();
                conn = QSqlDatabase();
                db::closeConnection();
                conn = tdb.open();
                return timedOpen(step.open);
            });
            fresh.reference("a bare child window", bareWindow);
            const double m = fresh.run(pairs).value(0).oursMedianSeconds;
            std::printf("  opening on a new connection: median %s, target %s: %s\n", qPrintable(bench::duration(m)),
                        qPrintable(bench::duration(kTargetSeconds)), m <= kTargetSeconds ? "met" : "NOT met");
            if (m > kTargetSeconds)
                slow << step.name + " (new connection)";
        }
    }
    std::printf("%s: %s\n", backend, slow.isEmpty() ? "every window opens within the target" : qPrintable("over the target: " + slow.join(", ")));
    conn = QSqlDatabase();
    db::closeConnection();
    TestDatabase::dropTemplate();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // As the programs start.
    platform::nameLocalTimeZone();
    return bench::windowsMain(argc, argv, measure);
}
