/*
 * The Periodic Updates window: a folder box with Browse, one tick box for each group, a status
 * label, and Execute and Exit buttons. Execute reads the ticks, disables the buttons, and runs
 * PeriodicUpdateRun on the window's own thread. Once the run returns, the window shows its boxes.
 * During the run, the status callback writes to the label, and the idle callback processes events
 * after each statement. m_running keeps a second run from starting while those events are handled.
 * registerWindow gives frmAdmin the factory that builds this window.
 */
#include "frmPerUpdates.h"

#include "DbConnection.h"
#include "frmAdmin.h"

#include "platform/FileDialogs.h"
#include "platform/Folders.h"
#include "platform/InstallationSettings.h"
#include "platform/MessageBoxes.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

void frmPerUpdates::registerWindow()
{
    // The factory builds a new window with the parent frmAdmin passes in.
    frmAdmin::registerWindow(XwWindows::Window::frmPerUpdates, [](QWidget* parent) { return new frmPerUpdates(parent); });
}

QString frmPerUpdates::defaultFolder()
{
    // A non-empty installation setting is used as it stands; otherwise the default is "Data
    // Updates" under the data folder, ending in a slash.
    const QString configured = platform::installation().value(QStringLiteral("folders"), QStringLiteral("updates"));
    if (!configured.isEmpty())
        return configured;
    return QDir(platform::dataFolder()).filePath(QStringLiteral("Data Updates")) + QLatin1Char('/');
}

// The run writes to the database given by launcher::DbConnection().
frmPerUpdates::frmPerUpdates(QWidget* parent) : RunDialog(parent), m_run(launcher::DbConnection())
{
    setObjectName(QStringLiteral("frmPerUpdates"));
    setWindowTitle(QStringLiteral("Periodic Updates"));

    cmdGo = new QPushButton(QStringLiteral("&Execute"), this);
    cmdGo->setObjectName(QStringLiteral("cmdGo"));
    cmdGo->setAutoDefault(false);
    cmdClose = new QPushButton(QStringLiteral("E&xit"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setAutoDefault(false);

    Label2 = new QLabel(QStringLiteral("Enter the path to the XwPlus, VKT, PriceOEM, ZARN, PMKits MDB file(s)"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    QFont small = Label2->font();
    small.setPointSizeF(9.75);
    Label2->setFont(small);
    txtPath = new QLineEdit(defaultFolder(), this);
    txtPath->setObjectName(QStringLiteral("txtPath"));
    txtPath->setMinimumWidth(pathBoxWidth(txtPath));
    Label2->setBuddy(txtPath);
    cmdBrowse = new QPushButton(QStringLiteral("&Browse..."), this);
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    cmdBrowse->setAutoDefault(false);

    // Caption i goes with group i of PeriodicUpdateRun::files(). The array must keep exactly
    // kGroups entries, because the loop indexes it up to kGroups.
    static const char* const captions[] = {"Process XwPlus", "Process ZARN", "Process KELDA"};
    for (int i = 0; i < PeriodicUpdateRun::kGroups; ++i) {
        chkProcess[size_t(i)] = new QCheckBox(QString::fromLatin1(captions[i]), this);
        chkProcess[size_t(i)]->setObjectName(QStringLiteral("chkProcess_%1").arg(i));
    }
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    QFont big = lblStatus->font();
    big.setPointSizeF(13.5);
    lblStatus->setFont(big);
    lblStatus->setMinimumWidth(320);

    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(txtPath, 1);
    pathRow->addWidget(cmdBrowse);
    auto* groups = new QVBoxLayout;
    for (QCheckBox* c : chkProcess)
        groups->addWidget(c);
    groups->addSpacing(12);
    groups->addWidget(lblStatus);
    groups->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdGo);
    buttons->addWidget(cmdClose);
    auto* all = new QVBoxLayout(this);
    all->addWidget(Label2);
    all->addLayout(pathRow);
    all->addLayout(groups);
    all->addLayout(buttons);

    // Execute comes first, so it has the focus when the window opens.
    setTabOrder(cmdGo, cmdClose);
    setTabOrder(cmdClose, txtPath);
    setTabOrder(txtPath, cmdBrowse);
    setTabOrder(cmdBrowse, chkProcess[0]);
    setTabOrder(chkProcess[0], chkProcess[1]);
    setTabOrder(chkProcess[1], chkProcess[2]);
    cmdGo->setFocus();

    connect(cmdGo, &QPushButton::clicked, this, &frmPerUpdates::cmdGo_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmPerUpdates::cmdClose_Click);
    connect(cmdBrowse, &QPushButton::clicked, this, &frmPerUpdates::cmdBrowse_Click);

    m_run.status = [this](const QString& text) {
        lblStatus->setText(text);
        // The label is repainted at once, because between idle calls the run holds the event loop
        // and a queued update would wait for the run to end.
        lblStatus->repaint();
    };
    // The buttons are disabled and Esc refused while a run is going, so events may run between
    // statements without starting anything twice.
    m_run.idle = [] { QCoreApplication::processEvents(); };
}

frmPerUpdates::~frmPerUpdates() = default;

// Only the three buttons are disabled; the path box and the tick boxes stay enabled during a run.
void frmPerUpdates::setRunning(bool on)
{
    m_running = on;
    for (QPushButton* b : {cmdGo, cmdClose, cmdBrowse})
        b->setEnabled(!on);
}

void frmPerUpdates::cmdGo_Click()
{
    // processEvents in the idle callback can deliver a click while a run is going; this check
    // keeps it from starting a second run.
    if (m_running)
        return;
    // Every group starts unticked, then takes its box's state.
    std::array<bool, PeriodicUpdateRun::kGroups> ticked{};
    for (size_t i = 0; i < ticked.size(); ++i)
        ticked[i] = chkProcess[i]->isChecked();
    setRunning(true);
    // The run's messages, in their order, once it is over.
    platform::msgBoxes(m_run.run(txtPath->text(), ticked).boxes);
    // The buttons come back only after run() has returned and its boxes have been handed to
    // msgBoxes.
    setRunning(false);
    cmdGo->setFocus();
}

void frmPerUpdates::cmdClose_Click()
{
    // Leaves through reject(); Exit is disabled while a run is going.
    reject();
}

void frmPerUpdates::cmdBrowse_Click()
{
    const QString folder = platform::fileDialogs().pickFolder(QStringLiteral("Periodic Updates"), txtPath->text().trimmed());
    // An empty result from the picker leaves the box unchanged. Otherwise a slash is added when
    // missing, in the same form run() gives the folder.
    if (!folder.isEmpty())
        txtPath->setText(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}
