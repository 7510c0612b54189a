// Start-up and end of the program, and the full reset a run starts from.
#include "XwdeclrStartup.h"
#include "XwdeclrState.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "forms/DbErrorBox.h"
#include "db/Sql.h"
#include "db/UsersTable.h"
#include "frmAbout.h"
#include "frmDlrInfo.h"
#include "frmOptions.h"
#include "frmSplash.h"
#include "frmStart.h"
#include "frmXwMDI.h"
#include "modDBFunctionsBrindlow.h"
#include "LaunchTicket.h"
#include "StartStore.h"
#include "platform/Clock.h"
#include "platform/InstallationSettings.h"
#include "platform/InstallationWarnings.h"
#include "platform/MessageBoxes.h"
#include "platform/ProgramTitle.h"
#include "XwWindows.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlDriver>
#include <QThread>
#include <future>
#include <memory>

namespace Xwdeclr {

namespace {
bool g_ended = false;
} // namespace

void reset()
{
    g_ended = false;
    resetProposal();
    BackgroundText.clear();
    ConnectString.clear();
    DsnName.clear();
    UserIsAdmin = false;
    DataVersion.clear();
    CurrentRepID = 0;
    ContactID.clear();
    TruckFleetNo.clear();
    SelectedServiceOps.clear();
    ProposalJobs.clear();
    ProposalJobCount = 0;
    CurrentJobIndex = 0;
    ServiceZone = 0;
    ZoneLaborRate = ZoneTravelRate = ZoneTransportRate = ZonePMRate = 0;
    MarkUpFactor = 0;
    PriceFactor = 0;
    PickedPart = {};
    VktKeyStep = 0;
    PMTrucks.clear();
    PMJobCreationTime = NoPMJobTime;
}

// ---- Start-up and end ----------------------------------------------------------------------------

namespace {
void halt()
{
    platform::msgBox("You must login through the TorvanSuite application.", platform::Buttons::Ok,
                     platform::Icon::Critical, "HALT");
}

// The log-in of the command line must be a Users row with the right to use this program, and the
// launcher's ticket for it must come with it: the command line can come from anywhere.
struct LoginRow
{
    bool found = false;
    int id = 0;
    bool right = false;
    bool admin = false;
};

LoginRow readLogin(const QString& login)
{
    namespace u = db::users;
    const QSqlDatabase conn = DbConnection();
    const db::RecordSet rs = db::select(
        conn, db::sqlText(conn, "SELECT {ID}, {admin}, {xwplus} FROM {Users} WHERE {login} = ?"), {login});
    LoginRow row;
    if (rs.isEmpty())
        return row;
    row.found = true;
    row.id = rs.value(u::ID).toInt();
    const QVariant right = rs.value(u::xwplus);
    row.right = !right.isNull() && right.toInt() != 0;
    const QVariant admin = rs.value(u::admin);
    row.admin = !admin.isNull() && admin.toInt() != 0;
    return row;
}

struct Opening
{
    std::optional<db::DbError> openError;  // the connection could not be opened
    std::optional<db::DbError> loginError; // the log-in could not be read or its ticket redeemed
    LoginRow row;
    bool admitted = false;
};

// Opens the program's connection, reads the log-in, redeems its ticket and, once admitted, makes
// the start-up's reads; then hands the connection to the owner thread, which goes on with it.
Opening openAndAdmit(const QString& dsn, const QString& login, const QString& ticket,
                     const std::optional<QDate>& noticeCutoff, const QDate& today,
                     std::optional<StartStore::ReadAhead>& readAhead, QThread* owner)
{
    Opening o;
    try {
        db::openInstallationConnection(dsn);
    } catch (const db::DbError& e) {
        o.openError = e;
        return o;
    }
    // However this ends, the connection goes to the owner thread.
    struct HandOver
    {
        QSqlDriver* driver;
        QThread* owner;
        ~HandOver() { driver->moveToThread(owner); }
    } handOver{DbConnection().driver(), owner};
    try {
        o.row = readLogin(login);
        o.admitted = o.row.found && o.row.right && LaunchTicket::redeem(DbConnection(), o.row.id, ticket);
        if (o.admitted)
            readAhead.emplace(DbConnection(), noticeCutoff, today);
    } catch (const db::DbError& e) {
        o.loginError = e;
    }
    return o;
}
} // namespace

void RegisterWindows()
{
    XwWindows::registerWindow(XwWindows::Window::frmOptions, XwWindows::Kind::Child, [] { return new frmOptions; });
    // A dialog of the frame: no task-bar entry of its own.
    XwWindows::registerWindow(XwWindows::Window::frmAbout, XwWindows::Kind::Modal, [] { return new frmAbout(frmXwMDI::instance()); });
    XwWindows::registerWindow(XwWindows::Window::frmDlrInfo, XwWindows::Kind::Child, [] { return new frmDlrInfo; });
}

bool ProgramEnded()
{
    return g_ended;
}

void EndProgram()
{
    g_ended = true;
    modDBFunctionsBrindlow::CloseAllAndExit();
}

bool Main(const QStringList& arguments, const std::function<QString()>& ticket)
{
    reset();
    platform::setProgramTitle("Xwplus");
    RegisterWindows();

    if (modDBFunctionsBrindlow::CheckPrevInstance("Xwplus"))
        return false;

    QStringList words;
    if (!modDBFunctionsBrindlow::SplitCommandLine(arguments.join(' '), words)) {
        halt();
        return false;
    }
    if (words.size() != 4) {
        platform::msgBox("Fatal Error launching " + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(),
                         platform::Buttons::Ok, platform::Icon::Critical);
        return false;
    }
    platform::showInstallationWarnings();
    // The second field only holds the place of the password; the launcher hands over its ticket.
    const QString login = words[1];
    const QString dsn = words[3];
    const QString typed = ticket();

    ConnectString = "DSN=" + dsn + ";UID=" + platform::installation().dbUser();
    DsnName = dsn;
    // The connection, the log-in's check and the start-up's reads are made on a thread of their
    // own while the windows are built (on a server the connection alone takes longer); nothing is
    // shown before they are through.
    const QDate today = platform::clock().today();
    const std::optional<int> noticeDays = frmStart::noticeDays();
    std::optional<StartStore::ReadAhead> readAhead;
    std::future<Opening> opening = std::async(std::launch::async, [&, owner = QThread::currentThread()] {
        return openAndAdmit(dsn, login, typed, noticeDays ? std::optional(today.addDays(-*noticeDays)) : std::nullopt,
                            today, readAhead, owner);
    });
    std::unique_ptr<frmXwMDI> frame;
    std::unique_ptr<frmSplash> splash;
    std::unique_ptr<frmStart> start;
    try {
        frame.reset(new frmXwMDI);
        splash.reset(new frmSplash);
        start.reset(new frmStart);
    } catch (...) {
        opening.wait();
        throw;
    }
    const Opening opened = opening.get();
    if (opened.openError) {
        platform::msgBox("Unable to open the database " + dsn + ".\n\n" + forms::dbErrorText(*opened.openError, forms::DbErrorForm::Description),
                         platform::Buttons::Ok, platform::Icon::Critical);
        return false;
    }
    if (opened.loginError) {
        forms::showDbError(*opened.loginError, {forms::DbErrorForm::NumberDashDescription, {}, platform::Icon::Critical, {}});
        db::closeConnection();
        return false;
    }
    if (!opened.admitted) {
        halt();
        db::closeConnection();
        return false;
    }
    const LoginRow& row = opened.row;
    UserIsAdmin = row.admin;
    ProposalJobCount = 1;

    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame.release()->Form_Load();

    XwWindows::adopt(XwWindows::Window::frmSplash, splash.get());
    if (!splash.release()->Form_Load()) {
        EndProgram();
        return false;
    }
    auto* splashWindow = static_cast<frmSplash*>(XwWindows::loaded(XwWindows::Window::frmSplash));

    XwWindows::adopt(XwWindows::Window::frmStart, start.get());
    frmStart* startWindow = start.release();
    // The splash goes once its pictures have faded in; until then it stays in front.
    splashWindow->unloadWhenDone();
    startWindow->Form_Load();
    if (g_ended)
        return false;
    XwWindows::focusInto(startWindow, true);
    return true;
}

} // namespace Xwdeclr
