/*
 * Builds the administration window: a column of buttons that open registered modal windows, a
 * GoldMine group whose buttons start outside programs, and a menu entry for user maintenance.
 * Other windows add their factories through registerWindow. Each button is enabled from
 * XwWindows::isRegistered when frmAdmin is built, so registration must happen before that.
 * showRegistered creates a registered window, sets this window as its parent and runs it modally;
 * Quit and Escape both close the window as Accepted.
 */
#include "frmAdmin.h"

#include "XwWindows.h"
#include "frmUsers.h"

#include "platform/MessageBoxes.h"
#include "platform/ProgramStarter.h"
#include "platform/ProgramTitle.h"

#include <QAction>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHash>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace {

// Returns the named button, parented to parent, with its caption.
QPushButton* makeButton(const QString& name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

// A null factory removes the registration. The stored factory always passes nullptr, and
// showRegistered sets the parent afterwards.
void frmAdmin::registerWindow(XwWindows::Window window, WindowFactory factory)
{
    if (factory)
        XwWindows::registerWindow(window, XwWindows::Kind::Modal, [factory] { return factory(nullptr); });
    else
        XwWindows::unregisterWindow(window);
}

frmAdmin::frmAdmin(const QString& commandLine, QWidget* parent) : QDialog(parent), m_commandLine(commandLine)
{
    setObjectName("frmAdmin");
    setWindowTitle("Torvan Suite Administrative Functions");
    // No control box: the window closes only through Quit.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    menuBar = new QMenuBar(this);
    menuBar->setObjectName("menuBar");
    mnuAdminUsers = new QAction("&User Maintenance", this);
    mnuAdminUsers->setObjectName("mnuAdminUsers");
    menuBar->addAction(mnuAdminUsers);

    cmdConversion = makeButton("cmdConversion", "&Conversion", this);
    cmdConversion->setToolTip("Converts Old MDB files");
    cmdUpdates = makeButton("cmdUpdates", "&Periodic Updates", this);
    cmdImport = makeButton("cmdImport", "&Import", this);
    cmdExport = makeButton("cmdExport", "E&xport", this);
    cmdExit = makeButton("cmdExit", "&Quit", this);
    Frame1 = new QGroupBox("Goldmine Functions", this);
    Frame1->setObjectName("Frame1");
    cmdGMCust = makeButton("cmdGMCust", "Copy Customers/Contacts to GoldMine", Frame1);
    cmdGMXw = makeButton("cmdGMXw", "Copy Xw Quotes to GoldMine", Frame1);
    cmdGMZARN = makeButton("cmdGMZARN", "Copy ZARN Quotes to GoldMine", Frame1);
    cmdINI = makeButton("cmdINI", "Add to GoldMine Ini Files", Frame1);

    // A button opens its window only once the part of the launcher that provides it is built in.
    cmdConversion->setEnabled(XwWindows::isRegistered(XwWindows::Window::frmConversion));
    // These states are read only here, so a window registered after frmAdmin exists does not
    // enable its button.
    cmdUpdates->setEnabled(XwWindows::isRegistered(XwWindows::Window::frmPerUpdates));
    cmdImport->setEnabled(XwWindows::isRegistered(XwWindows::Window::frmallimp));
    cmdExport->setEnabled(XwWindows::isRegistered(XwWindows::Window::frmallexp));

    auto* frameLayout = new QVBoxLayout(Frame1);
    for (QPushButton* b : {cmdGMCust, cmdGMXw, cmdGMZARN, cmdINI})
        frameLayout->addWidget(b);
    // Wide enough for the window manager to show the whole title beside its buttons.
    QFont titleFont = font();
    titleFont.setBold(true);
    const QFontMetrics title(titleFont);
    // A title 300 px wide in a 15 px high font gives 300 + 8*15 = 420 px; any result below 260 is
    // raised to 260.
    const int width = std::max(260, title.horizontalAdvance(windowTitle()) + 8 * title.height());
    auto* all = new QVBoxLayout(this);
    all->setMenuBar(menuBar);
    for (QPushButton* b : {cmdConversion, cmdUpdates, cmdImport, cmdExport, cmdExit}) {
        b->setMinimumWidth(width);
        all->addWidget(b);
    }
    all->addSpacing(8);
    all->addWidget(Frame1);
    // The window is fixed to its layout's size hint, so the user cannot resize it.
    all->setSizeConstraint(QLayout::SetFixedSize);

    // Each widget in turn is set to follow the one before it, giving the tab order top to bottom,
    // then through the GoldMine group.
    QWidget* order[] = {cmdConversion, cmdUpdates, cmdImport, cmdExport, cmdExit, cmdGMCust, cmdGMXw, cmdGMZARN, cmdINI};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    // Not on Quit: an Enter right after the window opens must not end the launcher.
    for (QWidget* w : order) {
        // Focus goes to the first enabled control other than Quit. If all of them are disabled, no
        // control is given focus here.
        if (w != cmdExit && w->isEnabled()) {
            w->setFocus();
            break;
        }
    }

    connect(mnuAdminUsers, &QAction::triggered, this, &frmAdmin::mnuAdminUsers_Click);
    connect(cmdConversion, &QPushButton::clicked, this, &frmAdmin::cmdConversion_Click);
    connect(cmdUpdates, &QPushButton::clicked, this, &frmAdmin::cmdUpdates_Click);
    connect(cmdImport, &QPushButton::clicked, this, &frmAdmin::cmdImport_Click);
    connect(cmdExport, &QPushButton::clicked, this, &frmAdmin::cmdExport_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmAdmin::cmdExit_Click);
    connect(cmdGMCust, &QPushButton::clicked, this, &frmAdmin::cmdGMCust_Click);
    connect(cmdGMXw, &QPushButton::clicked, this, &frmAdmin::cmdGMXw_Click);
    connect(cmdGMZARN, &QPushButton::clicked, this, &frmAdmin::cmdGMZARN_Click);
    connect(cmdINI, &QPushButton::clicked, this, &frmAdmin::cmdINI_Click);
}

void frmAdmin::mnuAdminUsers_Click()
{
    // The users window lives on the stack and is destroyed as soon as runModal returns.
    frmUsers users(this);
    XwWindows::runModal(users);
}

void frmAdmin::showRegistered(XwWindows::Window window)
{
    // unique_ptr deletes the created window when this returns, including when it is not a QDialog
    // and is never shown.
    std::unique_ptr<QWidget> created(XwWindows::create(window));
    auto* dialog = qobject_cast<QDialog*>(created.get());
    if (!dialog)
        return;
    // setParent with only a parent resets the window flags, so the dialog's own flags are passed
    // back to keep it a separate window.
    dialog->setParent(this, dialog->windowFlags());
    XwWindows::runModal(*dialog);
}

void frmAdmin::cmdConversion_Click()
{
    showRegistered(XwWindows::Window::frmConversion);
}

void frmAdmin::cmdUpdates_Click()
{
    showRegistered(XwWindows::Window::frmPerUpdates);
}

void frmAdmin::cmdImport_Click()
{
    showRegistered(XwWindows::Window::frmallimp);
}

void frmAdmin::cmdExport_Click()
{
    showRegistered(XwWindows::Window::frmallexp);
}

void frmAdmin::cmdExit_Click()
{
    // Quit ends the window as Accepted.
    done(QDialog::Accepted);
}

// Escape and every other reject path end the same way as Quit, with Accepted.
void frmAdmin::reject()
{
    cmdExit_Click();
}

// 53: the number the suite gives a program file it cannot start, as the maintenance programs do.
void frmAdmin::startLinkProgram(const QString& program, const QStringList& arguments, const QString& title)
{
    // A message is shown only when the start fails, with the starter's error text as the
    // description.
    const platform::StartResult started = platform::programStarter().startByName(program, arguments);
    if (!started)
        platform::msgBox("Number:= 53  Description:= " + started.error + "\nSource:= " + platform::programTitle(),
                         platform::Buttons::Ok, platform::Icon::None, title);
}

// The tag is followed directly by the launcher's whole command line: no blank, nothing trimmed.
void frmAdmin::cmdGMCust_Click()
{
    // Syncrow gets one argument, the BULK: tag joined to the command line.
    startLinkProgram("Syncrow.exe", {"BULK:" + m_commandLine}, "ERROR -- Running Syncrow...");
}

void frmAdmin::cmdGMXw_Click()
{
    startLinkProgram("Syncrow.exe", {"Xw:" + m_commandLine}, "ERROR -- Running Syncrow...");
}

void frmAdmin::cmdGMZARN_Click()
{
    startLinkProgram("Syncrow.exe", {"ZARN:" + m_commandLine}, "ERROR -- Running Syncrow...");
}

void frmAdmin::cmdINI_Click()
{
    // Konfa is started with no arguments.
    startLinkProgram("Konfa.exe", {}, "ERROR -- Running Konfa...");
}
