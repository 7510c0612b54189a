// Opening the windows on a dealer's ten years (100,000 proposals, 50,000 customers, 150,000
// trucks, 10,000 appointments, 500,000 OEM prices; written once and kept, see DealerDatabase.h)
// with the demo's few rows beside them (a dealer, a customer with a contact and a truck, the job
// catalogue) and forty users: in xwplus the road of a proposal's windows (New Quote, the
// customer, "Quote Repairs", the job list, a job), each lookup and other window that opens on its
// own, Recall as the clerk meets it on such a database (the start notice found old open
// proposals, so it lists the expired ones) and the report "Proposals by Status" from the wizard's
// Next to its first page (target 0.5 s); in the launcher the log-in, the administration it opens
// and each window the administration opens (those that work on files are opened, not run). The
// first opening of each in the run is timed once; the later ones alternate with the floor, a bare
// child window (for the launcher a bare dialog) opened and closed the same way, and the road's
// windows once more each on a new connection; printed are the ratios and the medians; the target
// is 0.3 s for every opening. A list that goes on reading beside its window is timed once more
// until it is whole. Beside each window the process's resident memory before its first opening,
// after its first closing and after its twentieth. On SQLite and, with the XW_PG_* variables
// (bench/windows/run starts a server on TCP and keeps it), PostgreSQL.
//
//   bench_windows [pairs]
//   XW_BENCH_WINDOWS=<regular expression>   only the windows whose names it matches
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
#include "XwdeclrStartup.h"
#include "db/ReadAside.h"
#include "fakes/ScopedFakes.h"
#include "platform/TimeZone.h"
#include "Installer.h"
#include "ProposalIndex.h"
#include "ReportView.h"
#include "frmQuoteSel.h"
#include "frmReportWizard.h"
#include "frmViewer.h"
#include "platform/Folders.h"

#include "PasswordHash.h"
#include "db/UsersTable.h"
#include "frmAdmin.h"
#include "frmConversion.h"
#include "frmPerUpdates.h"
#include "frm_login.h"
#include "frmallexp.h"
#include "frmallimp.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QTabWidget>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <cstdio>
#include <malloc.h>
#include <memory>

namespace {

constexpr double kTargetSeconds = 0.3;
constexpr double kReportTargetSeconds = 0.5;
constexpr int kOpenings = 20;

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
    QWidget* shown = nullptr;
    const double s = timedOpen([&] {
        auto* w = new QWidget;
        w->resize(600, 400);
        shown = w;
        // Into the frame as a child window goes, without the registry (it names only the program's windows).
        if (QMdiArea* area = XwWindows::mdiArea())
            shown = area->addSubWindow(w);
        shown->show();
        w->show();
    });
    // Closed as the program's windows are after their opening, else every pair leaves one more
    // window shown (and its backing store) behind.
    delete shown;
    QCoreApplication::processEvents();
    return s;
}

// The launcher's windows are modal dialogs: shown and drawn, then closed as their caller returns.
double bareDialog()
{
    return timedOpen([] {
        QDialog d;
        d.resize(400, 300);
        XwWindows::runModal(d);
    });
}

// Modal windows are shown and drawn, and the caller goes on; the address window a proposal asks
// for is answered.
int showModal(QDialog& dialog)
{
    if (qobject_cast<frmGetAddress*>(&dialog))
        return road::answerAddressWindow(dialog);
    dialog.show();
    settleShown();
    return dialog.result();
}

// Resident memory after giving back what the allocator can, and how much of the allocator's
// memory is in use, in MB: a rise in both is memory still held, in resident alone the allocator's.
QString resident()
{
    // Reads given up as a window closed end on the reading thread first.
    db::waitForReadsAside();
    malloc_trim(0);
    const struct mallinfo2 m = mallinfo2();
    return QString("%1 MB (allocated %2 MB)").arg(bench::statusKb("VmRSS:") / 1024).arg(qulonglong((m.uordblks + m.hblkhd) >> 20));
}

struct Step
{
    QString name;
    std::function<void()> before; // untimed: the road up to the opening
    std::function<void()> open;
    std::function<void()> whole = {}; // a list read beside its window: waits until it is whole
    std::function<double()> floor = bareWindow;
    QString floorName = QStringLiteral("a bare child window");
    bool road = false; // timed once more on a new connection
    double target = kTargetSeconds;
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

// The start window as the start notice leaves it on a dealer's database: it found open proposals
// older than the notice's days, so Recall lists the expired ones.
void noticeShown()
{
    startWindow()->CheckProposalAge();
    if (!road::loaded<frmStart>(XwWindows::Window::frmStart)->oldProposals())
        qFatal("the start notice found no expired proposals");
}

// The report wizard on its Preview tab with "Proposals by Status" chosen, as a clerk leaves it
// before Next.
void reportChosen()
{
    road::startProgram();
    XwWindows::showModal(XwWindows::Window::frmReportWizard);
    auto* w = road::loaded<frmReportWizard>(XwWindows::Window::frmReportWizard);
    const auto items = w->lstReports->findItems("Proposals by Status", Qt::MatchExactly);
    if (items.isEmpty())
        qFatal("the report catalogue has no \"Proposals by Status\"");
    w->lstReports->setCurrentItem(items.first());
    w->tabReports->setCurrentIndex(frmReportWizard::TabPreview);
    settleShown();
}

// Next: the viewer with its first page painted.
void reportShown()
{
    auto* w = road::loaded<frmReportWizard>(XwWindows::Window::frmReportWizard);
    w->cmdNext[frmReportWizard::TabPreview]->click();
    settleShown();
    const ReportView* view = w->viewer() ? w->viewer()->CRViewer91 : nullptr;
    if (!view || view->pageCount() == 0 || !view->pageComplete(0))
        qFatal("the report's first page was not shown");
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
    // The road of a proposal's windows, above.
    const qsizetype roadSteps = s.size();
    // Windows the start window and the menus open on their own (the tire, fork and chain lookups
    // open from a job, on its slot: not here).
    using XwWindows::Window;
    for (const Window window : {Window::frmQuoteSel, Window::frmStatusGraph, Window::frmF1Cal, Window::frmDlrInfo,
                                Window::frmOptions, Window::frmOEMparts, Window::frmReman, Window::frmNbrSearch,
                                Window::frmPMselect, Window::frmCustmJob, Window::frmJobCust, Window::frmCJupdate}) {
        if (XwWindows::isRegistered(window))
            s.append({XwWindows::nameOf(window), [] { road::startProgram(); }, [window] { XwWindows::show(window); }});
    }
    // Recall as a clerk meets it on a dealer's database, and the report a dealer prints most.
    s.append({"Recall Proposal with the expired ones: frmQuoteSel", noticeShown,
              [] { road::loaded<frmStart>(Window::frmStart)->mnuRecall_Click(); }});
    if (XwWindows::isRegistered(Window::frmReportWizard))
        s.append({"the report's first page: frmViewer", reportChosen, reportShown, {}, bareWindow,
                  QStringLiteral("a bare child window"), false, kReportTargetSeconds});
    // The start window's menu entries that open windows not above, through the entry itself.
    struct Entry
    {
        const char* action;
        const char* caption;
        Window window;
    };
    const Entry entries[] = {
        {"mnuEditJobs", "Edit Job Descriptions", Window::frmDescEdit},
        {"mnuLineItems", "Dealer Line Items", Window::frmDlrLineItem},
        {"mnuDlrPMparts", "Dealer PM Parts", Window::frmDlrPMparts},
        {"mnuPMparts", "Print PM Parts Form", Window::frmPMPartList},
        {"mnuReports", "Generate Reports", Window::frmReportWizard},
        {"mnuVKT", "VKT Kits", Window::frmVKT},
        {"mnuFluid", "Fluid Capacities", Window::frmTruckCapacity},
        {"mnuAbout", "About", Window::frmAbout},
    };
    for (const Entry& e : entries) {
        if (!XwWindows::isRegistered(e.window))
            continue;
        const QString action = QString::fromLatin1(e.action);
        s.append({QString("%1: %2").arg(e.caption, XwWindows::nameOf(e.window)), [] { startWindow(); },
                  [action] { road::loaded<frmStart>(Window::frmStart)->findChild<QAction*>(action)->trigger(); }});
    }
    for (qsizetype i = 0; i < s.size(); ++i)
        s[i].road = i < roadSteps;
    for (Step& step : s) {
        if (step.name.endsWith(XwWindows::nameOf(Window::frmQuoteSel)))
            step.whole = [] { road::loaded<frmQuoteSel>(Window::frmQuoteSel)->showWholeList(); };
        if (step.name.endsWith("frmCustFind"))
            step.whole = [] { road::loaded<frmCustFind>(Window::frmCustFind)->fillList(); };
    }
    return s;
}

// The launcher's windows, over the program's connection as the launcher's log-in leaves it.
struct Launcher
{
    QString dsn;
    std::unique_ptr<frm_login> login;
    std::unique_ptr<frmAdmin> admin;
};

Launcher& launcherState()
{
    static Launcher l;
    return l;
}

// The log-in window with the administrator's log-in typed and ADMIN chosen.
void typedAdminLogIn()
{
    Launcher& l = launcherState();
    l.login = std::make_unique<frm_login>(l.dsn);
    l.login->show();
    l.login->txt_login->setText("admin");
    l.login->txt_pwd->setText("root");
    l.login->cmbApp->setCurrentIndex(l.login->cmbApp->findText("ADMIN"));
    settleShown();
}

// The administration shown, as the log-in leaves it.
void shownAdministration()
{
    Launcher& l = launcherState();
    if (l.admin)
        return;
    l.admin = std::make_unique<frmAdmin>(l.dsn);
    l.admin->show();
    settleShown();
}

QList<Step> launcherSteps()
{
    QList<Step> s{
        {"the launcher's log-in: frm_login", [] {},
         [] {
             frm_login login(launcherState().dsn);
             XwWindows::runModal(login);
         }},
        // OK: a new connection, the user's row and password checked, then the window.
        {"the log-in to ADMIN: frmAdmin", typedAdminLogIn, [] { launcherState().login->cmd_OK->click(); }},
        {"User Maintenance: frmUsers", shownAdministration, [] { launcherState().admin->mnuAdminUsers->trigger(); }},
        {"Conversion: frmConversion", shownAdministration, [] { launcherState().admin->cmdConversion->click(); }},
        {"Periodic Updates: frmPerUpdates", shownAdministration, [] { launcherState().admin->cmdUpdates->click(); }},
        {"Import: frmallimp", shownAdministration, [] { launcherState().admin->cmdImport->click(); }},
        {"Export: frmallexp", shownAdministration, [] { launcherState().admin->cmdExport->click(); }},
    };
    for (Step& step : s) {
        step.floor = bareDialog;
        step.floorName = QStringLiteral("a bare dialog");
    }
    return s;
}

// A dealer's users, the administrator among them; the log-in checks one password, so they share one.
void addUsers(const QSqlDatabase& conn)
{
    namespace u = db::users;
    const QString hash = PasswordHash::hash("root");
    QStringList columns{u::login, u::name, u::password};
    columns << u::rights;
    QList<QVariantList> rows{{"admin", "Administrator", hash, 0, 0, 0, 1, 1}};
    for (int i = 1; i < 40; ++i)
        rows.append({QString("clerk%1").arg(i), QString("Clerk %1").arg(i), hash, int(i % 3 == 0), 0, int(i % 5 == 0), 1, int(i % 10 == 0)});
    db::insertRows(conn, u::table, columns, rows);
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
    addUsers(tdb.open());
    // The report wizard lists the catalogue's reports, whose files lie in the program folder.
    platform::setProgramFolder(QStringLiteral(XW_BIN_DIR));
    Installer::seedReports(tdb.open(), QDir(platform::programFolder()).filePath("reports"));
    fakes::ScopedFakes fakes;
    // Today: the start notice counts the proposals older than its days from it.
    fakes.clock.set(QDateTime::currentDateTime());
    Xwdeclr::RegisterWindows();
    customers::registerWindows();
    proposals::registerWindows();
    LookupWindows::registerWindows();
    maintenance::registerWindows();
    CalendarWindows::registerWindows();
    ReportWindows::registerWindows();
    frmPerUpdates::registerWindow();
    frmConversion::registerWindow();
    frmallexp::registerWindow();
    frmallimp::registerWindow();
    XwWindows::setModalRunner(showModal);
    launcherState().dsn = tdb.dsn();
    const bool pg = TestDatabase::backend() == db::Backend::PostgreSQL;
    const char* backend = pg ? "PostgreSQL" : "SQLite";
    std::printf("%s%s\n", backend, pg ? qPrintable(" on " + qEnvironmentVariable("XW_PG_HOST")) : "");
    QStringList slow;
    QList<Step> all = steps() + launcherSteps();
    const QRegularExpression only(qEnvironmentVariable("XW_BENCH_WINDOWS"));
    all.removeIf([&](const Step& step) { return !only.match(step.name).hasMatch(); });
    for (const Step& step : all) {
        const double target = step.target;
        const QString targetText = bench::duration(target);
        auto verdict = [&](double s, const QString& what) {
            if (s > target)
                slow << what;
            return s <= target ? "met" : "NOT met";
        };
        int openings = 0;
        auto opened = [&] {
            ++openings;
            return timedOpen(step.open);
        };
        // The first opening in this run: the program's first use of the window and its tables, as
        // a clerk meets it after the start-up; the pairs below time the later ones.
        const QString residentBefore = resident();
        step.before();
        const double first = opened();
        const QString residentFirst = resident();
        std::printf("%s, %s: first opening %s, target %s: %s\n", backend, qPrintable(step.name), qPrintable(bench::duration(first)),
                    qPrintable(targetText), verdict(first, step.name + " (first)"));
        bench::Alternation a(QString("%1, %2").arg(backend, step.name), bench::Ratio::Time);
        a.ours(step.name, [&] {
            step.before();
            return opened();
        });
        a.reference(step.floorName, step.floor);
        const QList<bench::Summary> r = a.run(pairs);
        const double median = r.value(0).oursMedianSeconds;
        std::printf("  opening: median %s, target %s: %s\n", qPrintable(bench::duration(median)), qPrintable(targetText),
                    verdict(median, step.name));
        if (step.name == XwWindows::nameOf(XwWindows::Window::frmStatusGraph))
            printStatusPlan(db::programConnection());
        if (step.whole) {
            QList<double> whole;
            for (int i = 0; i < pairs; ++i) {
                step.before();
                ++openings;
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
        if (step.road) {
            // On a new connection: the driver's first look at each table the window reads.
            bench::Alternation fresh(QString("%1, %2 on a new connection").arg(backend, step.name), bench::Ratio::Time);
            fresh.ours(step.name, [&] {
                step.before();
                db::closeConnection();
                tdb.open();
                return opened();
            });
            fresh.reference("a bare child window", bareWindow);
            const double m = fresh.run(pairs).value(0).oursMedianSeconds;
            std::printf("  opening on a new connection: median %s, target %s: %s\n", qPrintable(bench::duration(m)),
                        qPrintable(targetText), verdict(m, step.name + " (new connection)"));
        }
        // Memory the window took is given back when it closes: opened and closed until twenty times.
        while (openings < kOpenings) {
            step.before();
            opened();
        }
        std::printf("  resident %s before its first opening, %s after its first closing, %s after %d closings\n",
                    qPrintable(residentBefore), qPrintable(residentFirst), qPrintable(resident()), openings);
    }
    std::printf("%s: %s\n", backend, slow.isEmpty() ? "every window opens within the target" : qPrintable("over the target: " + slow.join(", ")));
    launcherState() = {};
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
