#include "frmStart.h"

#include "links/F1CalLink.h"
#include "links/QuoteSelLink.h"
#include "links/StatusGraphLink.h"

#include "ContextIDs.h"
#include "Twips.h"
#include "WaitCursor.h"
#include "XwFormat.h"
#include "XwSettings.h"
#include "XwSupprt.h"
#include "XwVersion.h"
#include "XwWindows.h"
#include "Xwdeclr.h"
#include "db/AppointmentsTable.h"
#include "db/DbError.h"
#include "db/QuoteIndexTable.h"
#include "db/Sql.h"
#include "db/TempDataTable.h"
#include "Encoder.h"
#include "modDBFunctionsBrindlow.h"
#include "platform/Clock.h"
#include "platform/Folders.h"
#include "platform/MessageBoxes.h"
#include "platform/PageCanvas.h"
#include "platform/ProgramStarter.h"
#include "platform/ProgramTitle.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <optional>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QColor kBackground(0x00, 0xFF, 0xFF);

QPixmap picture(const QString& path, const QSize& size)
{
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QSvgRenderer svg(path);
    QPainter p(&img);
    svg.render(&p);
    p.end();
    return QPixmap::fromImage(img);
}

// The acknowledgement, kept scrambled with the Encoder's step 10.
const char* const kAcknowledgement =
    "E,8$g!-8f-18f?,BBNW8Xg?8BrN81N?V,3N8?Nq?N1NWB-B,VN18gX8BrN8DN-CN?108*r-W218Bg8NVN?zgWN8frg8B?,ND8,B8gLB8X,?1B9";

constexpr int kForkStrip = 180;  // height of the moving part of the fork picture
constexpr int kForkTravel = 224; // pixels the forks rise
constexpr int kForkRowsPerStep = 8;

} // namespace

frmStart::frmStart(QWidget* parent)
    : QWidget(parent)
{
    setObjectName("frmStart");
    setWindowTitle(" Quotavia Start-up Form ");
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBackground);
    setPalette(pal);
    buildControls();
    buildMenus();
    refreshWindowEntries();

    // Key preview: the window sees every key before its controls.
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

frmStart::~frmStart()
{
    // The menus live in the frame's menu bar while this window is active.
    for (QMenu* m : frameMenus())
        delete m;
}

QList<QMenu*> frmStart::frameMenus() const
{
    return {mnuDatabase, mnuProposal, mnuCalendar, mnuOptions, mnuLookup, mnuDlrPrograms, mnuHelp};
}

void frmStart::buildControls()
{
    auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(name);
        return l;
    };
    imgXw = label("imgXw");
    imgXw->setPixmap(picture(":/images/xwplus-product.svg", {300, 120}));
    imgTruck = label("imgTruck");
    imgTruck->setPixmap(picture(":/images/truck.svg", {260, 170}));

    imgFork = label("imgFork");
    m_forkPicture = picture(":/images/forks.svg", {140, 430}).toImage();
    m_forkWork = m_forkPicture;
    imgFork->setPixmap(QPixmap::fromImage(m_forkWork));
    imgFork->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    imgFork->setFixedSize(140, 430);
    m_forkTimer = new QTimer(this);
    m_forkTimer->setInterval(10);
    connect(m_forkTimer, &QTimer::timeout, this, &frmStart::forkStep);

    txtPSWD = new QLineEdit(this);
    txtPSWD->setObjectName("txtPSWD");
    txtPSWD->setEchoMode(QLineEdit::Password);
    txtPSWD->setFixedWidth(140);
    txtPSWD->hide();

    lblVers = label("lblVers");
    lblVers->setText("32 Bit Version");
    lblInfo = label("lblInfo");
    QFont big = lblInfo->font();
    big.setBold(true);
    lblInfo->setFont(big);

    cmdQuote = new QPushButton("New &Quote", this);
    cmdQuote->setObjectName("cmdQuote");
    cmdQuote->hide();
    connect(cmdQuote, &QPushButton::clicked, this, &frmStart::cmdQuote_Click);
    cmdExit = new QPushButton("E&XIT", this);
    cmdExit->setObjectName("cmdExit");
    connect(cmdExit, &QPushButton::clicked, this, &frmStart::cmdExit_Click);
    for (QPushButton* b : {cmdQuote, cmdExit})
        b->setMinimumSize(120, 36);

    Picture1 = label("Picture1");
    Picture1->setPixmap(picture(":/images/wrench.svg", {48, 48}));
    Picture2 = label("Picture2");
    Picture2->setPixmap(picture(":/images/xwplus.svg", {48, 48}));
    lblStatus = label("lblStatus");
    lblStatus->hide();
    cmdNumLock = label("cmdNumLock");
    cmdNumLock->hide();

    tmrWP = new QTimer(this);
    tmrWP->setObjectName("tmrWP");
    tmrWP->setInterval(25);
    connect(tmrWP, &QTimer::timeout, this, &frmStart::tmrWP_Timer);

    auto* forkColumn = new QVBoxLayout;
    forkColumn->addWidget(imgFork);
    forkColumn->addWidget(txtPSWD);
    forkColumn->addStretch();

    auto* middle = new QVBoxLayout;
    middle->addWidget(imgXw, 0, Qt::AlignHCenter);
    middle->addWidget(imgTruck, 0, Qt::AlignHCenter);
    middle->addStretch();
    auto* deco = new QHBoxLayout;
    deco->addStretch();
    deco->addWidget(Picture1);
    deco->addWidget(Picture2);
    deco->addStretch();
    middle->addLayout(deco);

    auto* right = new QVBoxLayout;
    right->addSpacing(20);
    right->addWidget(cmdQuote);
    right->addSpacing(12);
    right->addWidget(cmdExit);
    right->addStretch();
    right->addWidget(lblInfo, 0, Qt::AlignRight);
    right->addWidget(lblVers, 0, Qt::AlignRight);
    right->addWidget(lblStatus);
    right->addWidget(cmdNumLock);

    auto* main = new QHBoxLayout(this);
    main->addLayout(forkColumn);
    main->addLayout(middle, 1);
    main->addLayout(right);
}

QAction* frmStart::entry(QMenu* menu, const char* name, const QString& caption)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    return a;
}

void frmStart::buildMenus()
{
    auto menu = [this](const char* name, const QString& caption) {
        auto* m = new QMenu(caption, this);
        m->setObjectName(name);
        m->menuAction()->setObjectName(QString(name) + "_menu");
        return m;
    };

    mnuDatabase = menu("mnuDatabase", "&Database");
    mnuMaintCustomers = entry(mnuDatabase, "mnuMaintCustomers", "Maintain Customers");
    mnuMaintTrucks = entry(mnuDatabase, "mnuMaintTrucks", "Maintain Trucks");
    mnuEditJobs = entry(mnuDatabase, "mnuEditJobs", "&Edit Job Descriptions");
    mnuDealer = entry(mnuDatabase, "mnuDealer", "&Dealer Rates and Info.");
    mnuCustJob = entry(mnuDatabase, "mnuCustJob", "Custom &Job Editor");
    mnuLineItems = entry(mnuDatabase, "mnuLineItems", "Dealer &Line Items");
    mnuDlrPMparts = entry(mnuDatabase, "mnuDlrPMparts", "Dealer P&M Parts");

    mnuProposal = menu("mnuProposal", "&Service Proposals");
    mnuRecall = entry(mnuProposal, "mnuRecall", "&Recall Proposal");
    mnuQuoteGraph = entry(mnuProposal, "mnuQuoteGraph", "Status &Graph");
    mnuWordProc = entry(mnuProposal, "mnuWordProc", "&Word Processor");
    mnuPMparts = entry(mnuProposal, "mnuPMparts", "Print PM Parts Form");

    mnuCalendar = menu("mnuCalendar", "&Calendar");
    mnuCalProposals = entry(mnuCalendar, "mnuCalProposals", "&Proposals");

    mnuOptions = menu("mnuOptions", "&Options");
    mnuPrgSettings = entry(mnuOptions, "mnuPrgSettings", "Program Settings");
    mnuReports = entry(mnuOptions, "mnuReports", "Generate &Reports");

    mnuLookup = menu("mnuLookup", "&Lookup");
    mnuOEM = entry(mnuLookup, "mnuOEM", "OEM &Prices");
    mnuVKT = entry(mnuLookup, "mnuVKT", "VKT &Kits");
    mnuReman = entry(mnuLookup, "mnuReman", "&Reman. Parts");
    mnuFluid = entry(mnuLookup, "mnuFluid", "&Fluid Capacities");

    mnuDlrPrograms = menu("mnuDlrPrograms", "Dealer &Programs");
    mnuUsrHelp = entry(mnuDlrPrograms, "mnuUsrHelp", "Setup Help");
    for (int i = 0; i < 2 * XwSettings::ProgramCount; ++i) {
        QAction* a = (i % 2 == 0) ? mnuDlrPrograms->addSeparator() : mnuDlrPrograms->addAction(QString());
        a->setObjectName(QString("mnuUsrPrg_%1").arg(i));
        a->setVisible(false);
        if (i % 2 == 1)
            connect(a, &QAction::triggered, this, [this, i] { mnuUsrPrg_Click(i); });
        mnuUsrPrg << a;
    }

    mnuHelp = menu("mnuHelp", "&Help");
    mnuContents = entry(mnuHelp, "mnuContents", "&Contents");
    cmdSearch = entry(mnuHelp, "cmdSearch", "&Search for Help on");
    mnuAbout = entry(mnuHelp, "mnuAbout", "&About Vi Doza Program");
    mnuDBversion = entry(mnuHelp, "mnuDBversion", "About Database &Version");
    mnuPrinter = entry(mnuHelp, "mnuPrinter", "About &Printer");
    MnuPropRpt = entry(mnuHelp, "MnuPropRpt", "&Problem Report Form");

    connect(mnuMaintCustomers, &QAction::triggered, this, [] {
        WaitCursor wait;
        modDBFunctionsBrindlow::StartCustomerProgram(Xwdeclr::DsnName);
    });
    connect(mnuMaintTrucks, &QAction::triggered, this, [] {
        WaitCursor wait;
        modDBFunctionsBrindlow::StartTruckProgram(Xwdeclr::DsnName);
    });
    connect(mnuEditJobs, &QAction::triggered, this, [this] { showWindow(XwWindows::Window::frmDescEdit); });
    connect(mnuDealer, &QAction::triggered, this, [this] { showWindow(XwWindows::Window::frmDlrInfo); });
    connect(mnuCustJob, &QAction::triggered, this, [this] { showWindow(XwWindows::Window::frmCustmJob); });
    connect(mnuLineItems, &QAction::triggered, this, [this] { showWindow(XwWindows::Window::frmDlrLineItem); });
    connect(mnuDlrPMparts, &QAction::triggered, this, [this] { showWindow(XwWindows::Window::frmDlrPMparts); });
    connect(mnuProposal, &QMenu::aboutToShow, this, &frmStart::mnuProposal_Open);
    connect(mnuRecall, &QAction::triggered, this, &frmStart::mnuRecall_Click);
    connect(mnuQuoteGraph, &QAction::triggered, this, &frmStart::mnuQuoteGraph_Click);
    connect(mnuWordProc, &QAction::triggered, this, &frmStart::mnuWordProc_Click);
    connect(mnuPMparts, &QAction::triggered, this, [] {
        WaitCursor wait;
        XwWindows::showModal(XwWindows::Window::frmPMPartList);
    });
    connect(mnuCalProposals, &QAction::triggered, this, &frmStart::mnuCalProposals_Click);
    connect(mnuPrgSettings, &QAction::triggered, this, [this] { showWindow(XwWindows::Window::frmOptions); });
    connect(mnuReports, &QAction::triggered, this, [] {
        WaitCursor wait;
        XwWindows::showModal(XwWindows::Window::frmReportWizard);
    });
    connect(mnuOEM, &QAction::triggered, this, &frmStart::mnuOEM_Click);
    connect(mnuVKT, &QAction::triggered, this, &frmStart::mnuVKT_Click);
    connect(mnuReman, &QAction::triggered, this, &frmStart::mnuReman_Click);
    connect(mnuFluid, &QAction::triggered, this, [this] { showWindow(XwWindows::Window::frmTruckCapacity); });
    connect(mnuUsrHelp, &QAction::triggered, this, [] { ContextIDs::HelpContext(ContextIDs::SetupHelp); });
    connect(mnuContents, &QAction::triggered, this, [] {
        WaitCursor wait;
        ContextIDs::HelpContents();
    });
    connect(cmdSearch, &QAction::triggered, this, [] {
        WaitCursor wait;
        ContextIDs::HelpSearch();
    });
    connect(mnuAbout, &QAction::triggered, this, [] {
        WaitCursor wait;
        XwWindows::showModal(XwWindows::Window::frmAbout);
    });
    connect(mnuDBversion, &QAction::triggered, this, &frmStart::mnuDBversion_Click);
    connect(mnuPrinter, &QAction::triggered, this, &frmStart::mnuPrinter_Click);
    connect(MnuPropRpt, &QAction::triggered, this, &frmStart::mnuWordProc_Click);
}

const QList<frmStart::WindowEntry>& frmStart::windowEntries()
{
    static const QList<WindowEntry> entries = {
        {"mnuEditJobs", XwWindows::Window::frmDescEdit},
        {"mnuDealer", XwWindows::Window::frmDlrInfo},
        {"mnuCustJob", XwWindows::Window::frmCustmJob},
        {"mnuLineItems", XwWindows::Window::frmDlrLineItem},
        {"mnuDlrPMparts", XwWindows::Window::frmDlrPMparts},
        {"mnuRecall", XwWindows::Window::frmQuoteSel},
        {"mnuQuoteGraph", XwWindows::Window::frmStatusGraph},
        {"mnuPMparts", XwWindows::Window::frmPMPartList},
        {"mnuCalProposals", XwWindows::Window::frmF1Cal},
        {"mnuPrgSettings", XwWindows::Window::frmOptions},
        {"mnuReports", XwWindows::Window::frmReportWizard},
        {"mnuOEM", XwWindows::Window::frmOEMparts},
        {"mnuVKT", XwWindows::Window::frmVKT},
        {"mnuReman", XwWindows::Window::frmReman},
        {"mnuFluid", XwWindows::Window::frmTruckCapacity},
        {"mnuAbout", XwWindows::Window::frmAbout},
        {"cmdQuote", XwWindows::Window::frmCustFind},
    };
    return entries;
}

static std::optional<XwWindows::Window> windowOf(const QObject* o)
{
    for (const frmStart::WindowEntry& e : frmStart::windowEntries())
        if (o->objectName() == QLatin1String(e.action))
            return e.window;
    return std::nullopt;
}

void frmStart::setEntryEnabled(QAction* action, bool on)
{
    action->setProperty("xwWanted", on);
    const std::optional<XwWindows::Window> window = windowOf(action);
    action->setEnabled(on && (!window || XwWindows::isRegistered(*window)));
}

void frmStart::refreshWindowEntries()
{
    for (QAction* a : findChildren<QAction*>()) {
        if (!windowOf(a))
            continue;
        const QVariant wanted = a->property("xwWanted");
        setEntryEnabled(a, wanted.isValid() ? wanted.toBool() : a->isEnabled());
    }
    const QVariant wanted = cmdQuote->property("xwWanted");
    cmdQuote->setEnabled((wanted.isValid() ? wanted.toBool() : true) && XwWindows::isRegistered(XwWindows::Window::frmCustFind));
}

void frmStart::showWindow(XwWindows::Window window)
{
    WaitCursor wait;
    try {
        XwWindows::show(window);
    } catch (const db::DbError& e) {
        platform::msgBox(e.text());
    }
}

// ---- Load ----------------------------------------------------------------------------------------

void frmStart::Form_Load()
{
    ContextIDs::InitHelp(this);
    Xwdeclr::PlaceChildForm(this, true);
    setEnabled(false);
    for (QMenu* m : {mnuDatabase, mnuProposal, mnuCalendar, mnuOptions, mnuLookup, mnuDlrPrograms})
        m->menuAction()->setEnabled(false);
    WaitCursor wait;
    lblInfo->setText(XwFormat::number(XwVersion::Revision, "00"));

    if (QMdiSubWindow* sub = XwWindows::subWindowOf(this))
        sub->show();
    show();
    if (frmXwMDI* frame = frmXwMDI::instance()) {
        frame->showMenusOf(this);
        frame->makeRoomFor(this);
    }
    repaint();
    setEnabled(true);

    TestDatabaseAge();
    if (Xwdeclr::ProgramEnded())
        return;
    setEnabled(true);

    if (XwSettings::get(XwSettings::Pswd) == QLatin1String("No")) {
        cmdQuote->setVisible(true);
        PasswordsOK();
    }
    GetDBversionCode();
    GetUserPrograms();
    tmrWP->start();
    show();
}

void frmStart::TestDatabaseAge()
{
    namespace t = db::tempdata;
    try {
        const QSqlDatabase conn = Xwdeclr::DbConnection();
        const db::RecordSet rs = db::select(conn, db::sqlText(conn, "SELECT {Version}, {Date} FROM {TempData}"));
        if (rs.isEmpty()) {
            platform::msgBox("Cannot find Pricing information in table TempData", platform::Buttons::Ok,
                             platform::Icon::Critical);
            Xwdeclr::EndProgram();
            return;
        }
        const QVariant date = rs.value(t::Date);
        if (date.isNull() || !date.toDate().isValid())
            throw db::DbError(94, "Invalid use of Null");
        const qint64 age = date.toDate().daysTo(platform::clock().today());
        if (age > 120) {
            cmdQuote->setProperty("xwWanted", false);
            cmdQuote->setEnabled(false);
            platform::msgBox("Vi Doza database is out of date\n\nNew Quotes can not be generated");
        } else if (age >= 90) {
            platform::msgBox(QString("Vi Doza database is out of date\n\nParts prices subject to change\n"
                                     "Quotes can be generated for the next %1 days")
                                 .arg(120 - age));
            QFile::remove(platform::dataFile("Update.log"));
        }
        cmdQuote->setVisible(true);
        PasswordsOK();
    } catch (const db::DbError& e) {
        platform::msgBox(QString("%1 %2 %3").arg(e.number()).arg(e.description(), platform::programTitle()));
    }
}

void frmStart::PasswordsOK()
{
    ShowMenu();
    const bool admin = Xwdeclr::UserIsAdmin;
    setEntryEnabled(mnuDealer, admin);
    mnuOptions->menuAction()->setEnabled(admin);
    show();
    if (cmdQuote->isVisible() && cmdQuote->isEnabled())
        cmdQuote->setFocus();
    CheckProposalAge();
}

void frmStart::ShowMenu()
{
    for (QMenu* m : {mnuDatabase, mnuProposal, mnuLookup, mnuDlrPrograms, mnuCalendar})
        m->menuAction()->setEnabled(true);
    setEntryEnabled(mnuReports, true);
}

void frmStart::CheckProposalAge()
{
    if (XwSettings::get(XwSettings::FollowupNotify) != QLatin1String("ON"))
        return;
    namespace q = db::quoteindex;
    namespace a = db::appointments;
    const int openDays = qRound(Xwdeclr::ParseAmount(XwSettings::get(XwSettings::OpenDays)));
    const QDate today = platform::clock().today();
    const QDate tomorrow = today.addDays(1);
    QString notice;
    try {
        const QSqlDatabase conn = Xwdeclr::DbConnection();
        const int old = db::scalar(conn, db::sqlText(conn, "SELECT count(*) FROM {QuoteIndex} WHERE {Status} = ? AND {Quote Date} < ?"),
                                   {q::StatusOpen, today.addDays(-openDays)})
                            .toInt();
        if (old > 0) {
            notice += QString("You have %1 open proposals over %2 days old\n\n").arg(old).arg(openDays);
            m_oldProposals = true;
        }
        const int followUps =
            db::scalar(conn,
                       db::sqlText(conn, "SELECT count(*) FROM {QuoteIndex} WHERE {Status} = ? AND {Contact Date} >= ? "
                                         "AND {Contact Date} < ?"),
                       {q::StatusOpen, today, tomorrow})
                .toInt();
        if (followUps > 0)
            notice += QString("You have %1 follow-ups due today\n\n").arg(followUps);
        const int appointments =
            db::scalar(conn, db::sqlText(conn, "SELECT count(*) FROM {Appointments} WHERE {AppointDate} >= ? AND {AppointDate} < ?"),
                       {today, tomorrow})
                .toInt();
        if (appointments > 0)
            notice += QString("You have %1 personal appointments today\n\n").arg(appointments);
    } catch (const db::DbError& e) {
        platform::msgBox(e.text());
        return;
    }
    if (!notice.isEmpty())
        platform::msgBox(notice, platform::Buttons::Ok, platform::Icon::Information, "Appointments located");
}

void frmStart::GetDBversionCode()
{
    try {
        const QSqlDatabase conn = Xwdeclr::DbConnection();
        const db::RecordSet rs = db::select(conn, db::sqlText(conn, "SELECT {Version} FROM {TempData}"));
        if (!rs.isEmpty())
            Xwdeclr::DataVersion = rs.text(db::tempdata::Version);
    } catch (const db::DbError& e) {
        platform::msgBox(e.text());
    }
}

void frmStart::GetUserPrograms()
{
    m_programCommands = QStringList(XwSettings::ProgramCount, QString());
    for (int i = 0; i < XwSettings::ProgramCount; ++i) {
        const QString value = XwSettings::get(XwSettings::Program(i));
        if (!value.isEmpty())
            EnableMenuLine(value, i);
    }
}

void frmStart::EnableMenuLine(const QString& text, int index)
{
    const qsizetype at = text.indexOf('@');
    const QString caption = at >= 0 ? text.left(at) : text;
    const QString command = at >= 0 ? text.mid(at + 1) : text;
    if (m_programCommands.size() < XwSettings::ProgramCount)
        m_programCommands = QStringList(XwSettings::ProgramCount, QString());
    m_programCommands[index] = command;
    QAction* entryAction = mnuUsrPrg[2 * index + 1];
    entryAction->setText(caption);
    entryAction->setVisible(true);
    mnuUsrPrg[2 * index]->setVisible(true);
}

void frmStart::tmrWP_Timer()
{
    tmrWP->stop();
    // Behind the other child windows, so the window the user opens next stays in front.
    if (QMdiSubWindow* sub = XwWindows::subWindowOf(this))
        sub->lower();
    else
        lower();
}

// ---- Buttons and entries ----------------------------------------------------------------------

static void emptyJobList()
{
    // Two free slots: the first job and the spare.
    Xwdeclr::ProposalJobs.assign(2, nullptr);
}

void frmStart::cmdQuote_Click()
{
    XwSupprt::ResetQuoteGlobals();
    emptyJobList();
    try {
        XwWindows::show(XwWindows::Window::frmCustFind);
    } catch (const db::DbError& e) {
        platform::msgBox(e.text());
    }
}

void frmStart::cmdExit_Click()
{
    Xwdeclr::EndProgram();
}

void frmStart::mnuProposal_Open()
{
    // Opening the menu leaves the proposal being built alone: only an entry that replaces it
    // empties it.
}

void frmStart::mnuRecall_Click()
{
    WaitCursor wait;
    XwSupprt::ResetQuoteGlobals();
    emptyJobList();
    Xwdeclr::AccountNumber = Xwdeclr::QuickProposalMarker;
    try {
        auto* w = XwWindows::loadAs<QuoteSelLink>(XwWindows::Window::frmQuoteSel);
        if (!w)
            return;
        if (m_oldProposals)
            w->ShowExpiredProposals();
        XwWindows::show(XwWindows::Window::frmQuoteSel);
    } catch (const db::DbError& e) {
        platform::msgBox(e.text());
    }
}

void frmStart::mnuQuoteGraph_Click()
{
    WaitCursor wait;
    try {
        auto* w = XwWindows::loadAs<StatusGraphLink>(XwWindows::Window::frmStatusGraph);
        if (!w)
            return;
        // Nothing to graph: the graph goes again.
        if (w->gridRows() == 1)
            XwWindows::unload(XwWindows::Window::frmStatusGraph);
        else
            XwWindows::show(XwWindows::Window::frmStatusGraph);
    } catch (const db::DbError& e) {
        platform::msgBox(e.text());
    }
}

void frmStart::mnuCalProposals_Click()
{
    WaitCursor wait;
    try {
        if (auto* w = XwWindows::loadAs<F1CalLink>(XwWindows::Window::frmF1Cal)) {
            w->setOpenStatus(true);
            XwWindows::show(XwWindows::Window::frmF1Cal);
        }
    } catch (const db::DbError& e) {
        platform::msgBox(e.text());
    }
}

void frmStart::mnuOEM_Click()
{
    showWindow(XwWindows::Window::frmOEMparts);
    // From here the lookup only shows prices.
    if (QWidget* w = XwWindows::loaded(XwWindows::Window::frmOEMparts))
        if (QWidget* copy = w->findChild<QWidget*>("cmdCopy"))
            copy->hide();
}

void frmStart::mnuVKT_Click()
{
    // Without an account number the lookup only shows kits.
    Xwdeclr::AccountNumber.clear();
    showWindow(XwWindows::Window::frmVKT);
}

void frmStart::mnuReman_Click()
{
    Xwdeclr::AccountNumber.clear();
    showWindow(XwWindows::Window::frmReman);
}

void frmStart::startCommandLine(const QString& commandLine)
{
    QStringList parts = XwSupprt::CommandWords(commandLine);
    if (parts.isEmpty())
        return;
    const QString program = parts.takeFirst();
    platform::programStarter().startPath(program, parts);
}

void frmStart::mnuUsrPrg_Click(int index)
{
    WaitCursor wait;
    // A dealer's program that does not start is passed over in silence.
    startCommandLine(m_programCommands.value(index / 2));
}

void frmStart::mnuWordProc_Click()
{
    WaitCursor wait;
    if (XwSettings::get(XwSettings::XwWP) == QLatin1String("No")) {
        const QString location = XwSettings::get(XwSettings::WPLoc);
        if (location.isEmpty()) {
            platform::msgBox("Unable to start User Defined word processor\n\nStarting Vi Doza word processor");
        } else {
            QStringList parts = XwSupprt::CommandWords(location);
            if (!parts.isEmpty()) {
                const QString program = parts.takeFirst();
                const platform::StartResult r = platform::programStarter().startPath(program, parts);
                // Only a missing program falls back to the letter editor; other failures end here.
                if (r || !r.error.startsWith(QLatin1String("File not found")))
                    return;
            }
        }
    }
    const platform::StartResult r = platform::programStarter().startByName("Xweditor.exe", {Xwdeclr::DsnName});
    if (!r)
        platform::msgBox("Number:= 53  Description:= " + r.error + "\nSource:= Xweditor.exe", platform::Buttons::Ok,
                         platform::Icon::None, "ERROR -- Running Xweditor ... ");
}

void frmStart::mnuDBversion_Click()
{
    namespace t = db::tempdata;
    QString text;
    try {
        const QSqlDatabase conn = Xwdeclr::DbConnection();
        const db::RecordSet rs = db::select(conn, db::sqlText(conn, "SELECT {Version}, {Date} FROM {TempData}"));
        if (!rs.isEmpty()) {
            const QDate date = rs.value(t::Date).toDate();
            text = "Database:  " + rs.text(t::Version) + " Version\n\nData expires on  " +
                   XwFormat::shortDate(date.addDays(90)) + "\nLast Quote Date  " + XwFormat::shortDate(date.addDays(120));
        }
    } catch (const db::DbError& e) {
        platform::msgBox(e.text());
        return;
    }
    platform::msgBox(text, platform::Buttons::Ok, platform::Icon::Information, "Database Versions");
}

void frmStart::mnuPrinter_Click()
{
    const platform::PageCanvas& canvas = platform::printer();
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    QString text;
    const QString device = canvas.deviceName();
    if (!device.isEmpty())
        text += "Printer device name = " + device + "\n";
    if (!info.isNull() && !info.makeAndModel().isEmpty())
        text += "Printer driver name = " + info.makeAndModel() + "\n";
    const bool color = canvas.printSetup().color &&
                       (info.isNull() || info.defaultColorMode() != QPrinter::GrayScale);
    text += QString("Printer Color mode = ") + (color ? "Color" : "Monochrome") + "\n";
    // The platform names no print quality.
    text += "Printer output  = Unknown resolution\n";
    auto dpi = [](double twipsPerPixel) { return twipsPerPixel > 0 ? int(1440 / twipsPerPixel) : 0; };
    text += QString("Printer Horizontal DPI = %1\n").arg(dpi(canvas.twipsPerPixelX()));
    text += QString("Printer Vertical DPI = %1\n").arg(dpi(canvas.twipsPerPixelY()));
    // There are no printer ports to name here: that line is left out.
    text += QString("Printer Orientation = ") +
            (canvas.orientation() == platform::Orientation::Portrait ? "Portrait" : "Landscape") + "\n";
    platform::msgBox(text, platform::Buttons::Ok, platform::Icon::Information, "Printer Information");
}

// ---- Fork animation and acknowledgement ---------------------------------------------------------

bool frmStart::forksMoving() const
{
    return m_forkTimer->isActive();
}

void frmStart::MoveForks(const QString& direction)
{
    if (forksMoving())
        return;
    if (direction == QLatin1String("UP") && m_forkPos == QLatin1String("DOWN")) {
        m_forkGoingUp = true;
        m_forkN = kForkTravel;
        m_forkPos = "UP";
    } else if (direction == QLatin1String("DOWN") && m_forkPos == QLatin1String("UP")) {
        m_forkGoingUp = false;
        m_forkN = 1;
        m_forkPos = "DOWN";
    } else {
        return;
    }
    m_forkTimer->start();
}

void frmStart::forkStep()
{
    const int w = m_forkWork.width();
    QPainter p(&m_forkWork);
    for (int k = 0; k < kForkRowsPerStep; ++k) {
        if (m_forkGoingUp ? m_forkN < 1 : m_forkN > kForkTravel)
            break;
        // The strip of the forks moves one pixel per step, as it always did.
        const int n = m_forkN;
        const QRect from(0, m_forkGoingUp ? n + 1 : n, w, kForkStrip);
        const QImage strip = m_forkWork.copy(from);
        p.drawImage(QPoint(0, m_forkGoingUp ? n : n + 1), strip);
        m_forkN += m_forkGoingUp ? -1 : 1;
    }
    p.end();
    const bool done = m_forkGoingUp ? m_forkN < 1 : m_forkN > kForkTravel;
    if (done) {
        m_forkTimer->stop();
        if (!m_forkGoingUp)
            m_forkWork = m_forkPicture;
    }
    imgFork->setPixmap(QPixmap::fromImage(m_forkWork));
}

void frmStart::ShowPasswordBox()
{
    txtPSWD->show();
    imgFork->setFixedHeight(350);
    txtPSWD->repaint();
    txtPSWD->setFocus();
}

void frmStart::HidePasswordBox()
{
    txtPSWD->hide();
    imgFork->setFixedHeight(430);
}

QString frmStart::acknowledgementText()
{
    Encoder enc;
    qint16 step = 10;
    enc.setRate(step);
    enc.setEncode(false);
    enc.setInpString(QString::fromLatin1(kAcknowledgement));
    return enc.OutString();
}

void frmStart::DisplayAcknowledgement()
{
    platform::msgBox(acknowledgementText());
}

void frmStart::lblInfo_DblClick()
{
    m_ackStep = 2;
}

void frmStart::imgXw_DblClick()
{
    m_ackStep = m_ackStep == 2 ? 4 : 0;
}

void frmStart::imgFork_DblClick()
{
    if (m_ackStep == 4) {
        DisplayAcknowledgement();
        m_ackStep = 0;
    }
}

// ---- Events ------------------------------------------------------------------------------------

void frmStart::closeEvent(QCloseEvent* event)
{
    ContextIDs::HelpQuit();
    event->accept();
}

bool frmStart::eventFilter(QObject* watched, QEvent* event)
{
    // An open menu keeps its own keys: Esc closes the menu, not the program.
    if (qobject_cast<QMenu*>(watched))
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            cmdExit_Click();
            return true;
        }
        const QString t = key->text();
        if (t == QLatin1String("+") || t == QLatin1String("=")) {
            MoveForks("UP");
            ShowPasswordBox();
        } else if (t == QLatin1String("-")) {
            HidePasswordBox();
            MoveForks("DOWN");
        }
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        // These pictures answer their double-clicks themselves: no screen-print offer for them.
        if (watched == lblInfo) {
            lblInfo_DblClick();
            return true;
        }
        if (watched == imgXw) {
            imgXw_DblClick();
            return true;
        }
        if (watched == imgFork) {
            imgFork_DblClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmStart::mouseDoubleClickEvent(QMouseEvent* event)
{
    XwSupprt::OfferScreenPrint(this, event);
}
