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

namespace Xwdeclr {

namespace {
bool g_ended = false;
std::function<bool()> g_unsavedWork;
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

Opening::LoginRow readLogin(const QString& login)
{
    namespace u = db::users;
    const QSqlDatabase conn = DbConnection();
    // The first read of the connection: its values alone, so that the driver does not look the
    // table up first (see valuesOf).
    const db::RecordSet rs = db::select(
        conn, "SELECT " + db::valuesOf(conn, {u::ID, u::admin, u::xwplus}) + db::sqlText(conn, " FROM {Users} WHERE {login} = ?"),
        {login});
    Opening::LoginRow row;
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

} // namespace

Opening::Opening(const QString& dsn, const QString& login, const QString& ticket) : m_owner(QThread::currentThread())
{
    // Made here, on the owner thread, before the thread below needs them: Qt's plugin loader must
    // not be built while the application object sets up its library paths, which main() does
    // beside this thread, and a driver plugin made on that thread would be moved here through the
    // application object while main() still builds it.
    db::loadDriver();
    // Loaded here once: the thread reads the installation settings (the server's lock wait) while
    // Main reads them too.
    platform::installation();
    m_reads = m_readsWanted.get_future();
    m_thread = std::thread([this, dsn, login, ticket] { run(dsn, login, ticket); });
}

Opening::~Opening()
{
    result();
}

void Opening::read(const std::optional<QDate>& noticeCutoff, const QDate& today)
{
    want(Reads{noticeCutoff, today});
}

const Opening::Result& Opening::result()
{
    want(std::nullopt);
    if (m_thread.joinable())
        m_thread.join();
    return m_result;
}

// The first word counts.
void Opening::want(const std::optional<Reads>& reads)
{
    if (!m_readsSet) {
        m_readsSet = true;
        m_readsWanted.set_value(reads);
    }
}

// Opens the program's connection, reads the log-in, redeems its ticket and, once admitted, makes
// the start-up's reads; then hands the connection to the owner thread, which goes on with it.
void Opening::run(const QString& dsn, const QString& login, const QString& ticket)
{
    try {
        db::openInstallationConnection(dsn);
    } catch (const db::DbError& e) {
        m_result.openError = e;
        return;
    }
    // However this ends, the connection goes to the owner thread, once the owner has said whether
    // it wants the reads: moving the driver sends it an event through the application object,
    // which the owner may still be making until then.
    struct HandOver
    {
        QSqlDriver* driver;
        QThread* owner;
        std::future<std::optional<Reads>>& ownersWord;
        ~HandOver()
        {
            if (ownersWord.valid())
                ownersWord.wait();
            driver->moveToThread(owner);
        }
    } handOver{DbConnection().driver(), m_owner, m_reads};
    try {
        m_result.row = readLogin(login);
        m_result.admitted = m_result.row.found && m_result.row.right && LaunchTicket::redeem(DbConnection(), m_result.row.id, ticket);
        if (!m_result.admitted)
            return;
        // The notices' settings are read once the application object is there.
        if (const std::optional<Reads> wanted = m_reads.get())
            m_readAhead.emplace(DbConnection(), wanted->noticeCutoff, wanted->today);
    } catch (const db::DbError& e) {
        m_result.loginError = e;
    }
}

std::unique_ptr<Opening> StartOpening(const QStringList& arguments, const std::function<QString()>& ticket)
{
    // A second instance reads no ticket and opens nothing: Main tells why it ends.
    if (!modDBFunctionsBrindlow::HoldInstanceLock("Xwplus"))
        return nullptr;
    QStringList words;
    if (!modDBFunctionsBrindlow::SplitCommandLine(arguments.join(' '), words) || words.size() != 4)
        return nullptr;
    return std::make_unique<Opening>(words[3], words[1], ticket());
}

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

void SetUnsavedWorkTest(std::function<bool()> test)
{
    g_unsavedWork = std::move(test);
}

bool MayEndProgram()
{
    return MayDropProposal(QStringLiteral("End the program"));
}

bool MayDropProposal(const QString& instead)
{
    if (!g_unsavedWork || !g_unsavedWork())
        return true;
    return platform::msgBox(QStringLiteral("The proposal being built holds a job that has not been saved.\n\n")
                                + instead + QStringLiteral(" and lose it?"),
                            platform::Buttons::YesNo, platform::Icon::Exclamation, {}, 1)
        == platform::Answer::Yes;
}

bool Main(const QStringList& arguments, const std::function<QString()>& ticket, std::unique_ptr<Opening> opening)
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
    const QString dsn = words[3];
    ConnectString = "DSN=" + dsn + ";UID=" + platform::installation().dbUser();
    DsnName = dsn;
    if (!opening)
        opening = std::make_unique<Opening>(dsn, words[1], ticket());
    // The connection, the log-in's check and the start-up's reads are made on the opening's thread
    // while the windows are built; nothing is shown before they are through.
    const QDate today = platform::clock().today();
    const std::optional<int> noticeDays = frmStart::noticeDays();
    opening->read(noticeDays ? std::optional(today.addDays(-*noticeDays)) : std::nullopt, today);
    auto frame = std::make_unique<frmXwMDI>();
    auto splash = std::make_unique<frmSplash>();
    auto start = std::make_unique<frmStart>();
    // The child windows take their places in the frame, hidden, while the opening finishes.
    XwWindows::adopt(XwWindows::Window::frmSplash, splash.get());
    XwWindows::adopt(XwWindows::Window::frmStart, start.get());
    const Opening::Result& opened = opening->result();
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
    const Opening::LoginRow& row = opened.row;
    UserIsAdmin = row.admin;
    ProposalJobCount = 1;

    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame.release()->Form_Load();

    if (!splash.release()->Form_Load()) {
        EndProgram();
        return false;
    }
    auto* splashWindow = static_cast<frmSplash*>(XwWindows::loaded(XwWindows::Window::frmSplash));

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
