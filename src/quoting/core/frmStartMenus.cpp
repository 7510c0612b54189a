// The start window's menus and the entries that open the other windows.
#include "frmStart.h"

#include "links/F1CalLink.h"
#include "links/OEMpartsLink.h"
#include "links/QuoteSelLink.h"
#include "links/StatusGraphLink.h"

#include "ContextIDs.h"
#include "StartStore.h"
#include "WaitCursor.h"
#include "XwFormat.h"
#include "XwSettings.h"
#include "XwSupprt.h"
#include "XwWindows.h"
#include "Xwdeclr.h"
#include "db/DbError.h"
#include "forms/DbErrorBox.h"
#include "modDBFunctionsBrindlow.h"
#include "platform/MessageBoxes.h"
#include "platform/PageCanvas.h"
#include "platform/ProgramStarter.h"

#include <QAction>
#include <QMenu>
#include <QPrinterInfo>
#include <QPushButton>
#include <optional>

// The object name is what windowEntries and windowOf match against, so for any entry that opens a
// window it must equal the name in that table.
QAction* frmStart::entry(QMenu* menu, const char* name, const QString& caption)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    return a;
}

void frmStart::buildMenus()
{
    // Each menu is a child of this window, which lets the constructor's filter loop reach it and
    // the destructor delete it through frameMenus; its title action gets the menu's name plus
    // _menu.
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
    // Each dealer program gets a pair of slots, a separator at 2i and an entry at 2i+1, so program
    // 3 uses slots 6 and 7. All start hidden; EnableMenuLine shows a pair once that program is
    // configured.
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

    // Customer and truck maintenance start separate programs and hand them the data source name.
    // They are not in windowEntries, so setEntryEnabled never ties them to a registered window.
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
    // aboutToShow runs the empty handler every time the menu opens.
    connect(mnuProposal, &QMenu::aboutToShow, this, &frmStart::mnuProposal_Open);
    connect(mnuRecall, &QAction::triggered, this, &frmStart::mnuRecall_Click);
    connect(mnuQuoteGraph, &QAction::triggered, this, &frmStart::mnuQuoteGraph_Click);
    connect(mnuWordProc, &QAction::triggered, this, &frmStart::mnuWordProc_Click);
    // This entry and Generate Reports go through showModal rather than showWindow, so a database
    // error is not caught here.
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
    // The problem report entry takes the same word-processor path as Word Processor.
    connect(MnuPropRpt, &QAction::triggered, this, &frmStart::mnuWordProc_Click);
}

const QList<frmStart::WindowEntry>& frmStart::windowEntries()
{
    // Built once, on the first call. Each name must match an object name given in buildMenus or
    // buildControls. cmdQuote is a button, so findChildren<QAction*> never finds it and
    // refreshWindowEntries handles it separately.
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
    // A linear match on object name. Entries missing from the table, such as the help entries,
    // give nullopt and are enabled exactly as asked.
    for (const frmStart::WindowEntry& e : frmStart::windowEntries())
        if (o->objectName() == QLatin1String(e.action))
            return e.window;
    return std::nullopt;
}

void frmStart::setEntryEnabled(QAction* action, bool on)
{
    // The wish is kept in xwWanted so a later refresh can turn the entry on once its window
    // registers, without undoing a deliberate off. A non-administrator's mnuDealer stays off even
    // after frmDlrInfo registers; an administrator's stays off only until then.
    action->setProperty("xwWanted", on);
    const std::optional<XwWindows::Window> window = windowOf(action);
    action->setEnabled(on && (!window || XwWindows::isRegistered(*window)));
}

void frmStart::refreshWindowEntries()
{
    // findChildren also reaches the actions owned by the menus, since the menus are children of
    // this window. An entry never passed through setEntryEnabled takes its current enabled state
    // as its wish, and the call then stores that wish in xwWanted for later refreshes.
    for (QAction* a : findChildren<QAction*>()) {
        if (!windowOf(a))
            continue;
        const QVariant wanted = a->property("xwWanted");
        setEntryEnabled(a, wanted.isValid() ? wanted.toBool() : a->isEnabled());
    }
    // New Quote is wanted unless TestDatabaseAge marked it unwanted because the price data is over
    // 120 days old.
    const QVariant wanted = cmdQuote->property("xwWanted");
    cmdQuote->setEnabled((wanted.isValid() ? wanted.toBool() : true) && XwWindows::isRegistered(XwWindows::Window::frmCustFind));
}

void frmStart::showWindow(XwWindows::Window window)
{
    // Database errors raised while loading the window are shown here rather than passed back to
    // the menu action.
    WaitCursor wait;
    try {
        XwWindows::show(window);
    } catch (const db::DbError& e) {
        forms::showDbError(e);
    }
}

void frmStart::GetUserPrograms()
{
    // Starts from ProgramCount empty commands. A program setting left empty keeps its slots hidden
    // and its command empty.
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
    // Rebuilds the list when this is called before GetUserPrograms has set it up.
    if (m_programCommands.size() < XwSettings::ProgramCount)
        m_programCommands = QStringList(XwSettings::ProgramCount, QString());
    // index must lie between 0 and ProgramCount - 1, since both list writes here assume it.
    m_programCommands[index] = command;
    QAction* entryAction = mnuUsrPrg[2 * index + 1];
    entryAction->setText(caption);
    entryAction->setVisible(true);
    mnuUsrPrg[2 * index]->setVisible(true);
}

// Replaces whatever jobs the list held with two null slots. Used before a new or recalled proposal
// is started.
static void emptyJobList()
{
    // Two free slots: the first job and the spare.
    Xwdeclr::ProposalJobs.assign(2, nullptr);
}

void frmStart::cmdQuote_Click()
{
    // An open job window is brought to the front instead of starting over, and a refusal to drop
    // the current proposal stops here too. Only after both checks are the globals reset and the
    // job list emptied, so the customer search opens on an empty proposal.
    if (XwSupprt::BringJobWindowToFront() || !Xwdeclr::MayDropProposal(QStringLiteral("Start a new proposal")))
        return;
    XwSupprt::ResetQuoteGlobals();
    emptyJobList();
    try {
        XwWindows::show(XwWindows::Window::frmCustFind);
    } catch (const db::DbError& e) {
        forms::showDbError(e);
    }
}

void frmStart::mnuProposal_Open()
{
    // Opening the menu leaves the proposal being built alone: only an entry that replaces it
    // empties it.
}

void frmStart::mnuRecall_Click()
{
    if (XwSupprt::BringJobWindowToFront() || !Xwdeclr::MayDropProposal(QStringLiteral("Recall another proposal")))
        return;
    WaitCursor wait;
    XwSupprt::ResetQuoteGlobals();
    emptyJobList();
    // The marker is set before the selection window is loaded, so it is already in place while the
    // window loads.
    Xwdeclr::AccountNumber = Xwdeclr::QuickProposalMarker;
    try {
        auto* w = XwWindows::loadAs<QuoteSelLink>(XwWindows::Window::frmQuoteSel);
        // When loadAs returns null, nothing is shown.
        if (!w)
            return;
        // m_oldProposals comes from the start-up notice, so it stays false when that notice is off
        // or found no old proposals.
        if (m_oldProposals)
            w->ShowExpiredProposals();
        XwWindows::show(XwWindows::Window::frmQuoteSel);
    } catch (const db::DbError& e) {
        forms::showDbError(e);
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
        forms::showDbError(e);
    }
}

void frmStart::mnuCalProposals_Click()
{
    WaitCursor wait;
    try {
        // The setup lambda sets the calendar's open status before the calendar is shown.
        XwWindows::showPrepared<F1CalLink>(XwWindows::Window::frmF1Cal,
                                           [](F1CalLink& calendar) { calendar.setOpenStatus(true); });
    } catch (const db::DbError& e) {
        forms::showDbError(e);
    }
}

void frmStart::mnuOEM_Click()
{
    showWindow(XwWindows::Window::frmOEMparts);
    // From here the lookup only shows prices.
    if (XwWindows::loaded(XwWindows::Window::frmOEMparts))
        XwWindows::loadAs<OEMpartsLink>(XwWindows::Window::frmOEMparts)->showCopy(false);
}

void frmStart::mnuVKT_Click()
{
    // Without an account number the lookup only shows kits.
    Xwdeclr::AccountNumber.clear();
    showWindow(XwWindows::Window::frmVKT);
}

void frmStart::mnuReman_Click()
{
    // The account number is cleared here too, as for the VKT lookup.
    Xwdeclr::AccountNumber.clear();
    showWindow(XwWindows::Window::frmReman);
}

void frmStart::startCommandLine(const QString& commandLine)
{
    // The first word is the program and the rest are its arguments. An empty word list starts
    // nothing, and the result of the start is not checked.
    QStringList parts = XwSupprt::CommandWords(commandLine);
    if (parts.isEmpty())
        return;
    const QString program = parts.takeFirst();
    platform::programStarter().startPath(program, parts);
}

void frmStart::mnuUsrPrg_Click(int index)
{
    // The slot index halves to the program number, so slot 7 is program 3. value() gives an empty
    // command for a number outside the list.
    WaitCursor wait;
    // A dealer's program that does not start is passed over in silence.
    startCommandLine(m_programCommands.value(index / 2));
}

void frmStart::mnuWordProc_Click()
{
    WaitCursor wait;
    // The user's own word processor is tried only when the built-in one is switched off. An empty
    // location warns and falls back. A start that succeeds, or fails for any reason but a missing
    // file, ends the click, while a missing file or an empty command falls back.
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
    // The built-in editor is started by name, with the data source name as its only argument. A
    // failure is reported in the same number, description and source layout used for errors.
    const platform::StartResult r = platform::programStarter().startByName("Xweditor.exe", {Xwdeclr::DsnName});
    if (!r)
        platform::msgBox("Number:= 53  Description:= " + r.error + "\nSource:= Xweditor.exe", platform::Buttons::Ok,
                         platform::Icon::None, "ERROR -- Running Xweditor ... ");
}

void frmStart::mnuDBversion_Click()
{
    QString text;
    try {
        if (const std::optional<StartStore::PriceData> data = StartStore::priceData(Xwdeclr::DbConnection())) {
            const QDate date = data->date.toDate();
            // The expiry and last-quote dates are the price date plus 90 and plus 120 days, the
            // same limits TestDatabaseAge applies, so a price date D gives D+90 and D+120. With no
            // price row, the box opens empty.
            text = "Database:  " + data->version + " Version\n\nData expires on  " +
                   XwFormat::shortDate(date.addDays(90)) + "\nLast Quote Date  " + XwFormat::shortDate(date.addDays(120));
        }
    } catch (const db::DbError& e) {
        forms::showDbError(e);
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
    // The driver line appears only for a known default printer that reports a make and model.
    if (!info.isNull() && !info.makeAndModel().isEmpty())
        text += "Printer driver name = " + info.makeAndModel() + "\n";
    // Colour requires both the print setup and the default printer; when there is no default
    // printer, the setup alone decides.
    const bool color = canvas.printSetup().color &&
                       (info.isNull() || info.defaultColorMode() != QPrinter::GrayScale);
    text += QString("Printer Color mode = ") + (color ? "Color" : "Monochrome") + "\n";
    // The platform names no print quality.
    text += "Printer output  = Unknown resolution\n";
    // 1440 twips make an inch, so 15 twips per pixel gives 96 DPI. A zero or negative value shows
    // 0 instead of being divided into 1440.
    auto dpi = [](double twipsPerPixel) { return twipsPerPixel > 0 ? int(1440 / twipsPerPixel) : 0; };
    text += QString("Printer Horizontal DPI = %1\n").arg(dpi(canvas.twipsPerPixelX()));
    text += QString("Printer Vertical DPI = %1\n").arg(dpi(canvas.twipsPerPixelY()));
    // There are no printer ports to name here: that line is left out.
    text += QString("Printer Orientation = ") +
            (canvas.orientation() == platform::Orientation::Portrait ? "Portrait" : "Landscape") + "\n";
    platform::msgBox(text, platform::Buttons::Ok, platform::Icon::Information, "Printer Information");
}
