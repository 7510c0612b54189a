/*
 * Builds the import dialog and runs ImportRun over the folder named in txtDest. The window owns
 * one ImportSession, made from the launcher's database connection and kept across runs. The
 * constructor connects that session to the message, record, gauge and error widgets, and through
 * speakFor to message boxes. A click on a group box refills the sub-table list from
 * ImportRun::subTables. Append or Replace hands the checked groups, the selected entries and a
 * replace flag to a new ImportRun over the same session.
 */
#include "frmallimp.h"

#include "DbConnection.h"
#include "frmAdmin.h"

#include "forms/DbErrorBox.h"
#include "platform/FileDialogs.h"
#include "platform/Folders.h"
#include "platform/MessageBoxes.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Names the widget and returns it, so a control is created, named and stored in one expression.
template <typename W>
W* named(W* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}
} // namespace

void frmallimp::registerWindow()
{
    frmAdmin::registerWindow(XwWindows::Window::frmallimp, [](QWidget* parent) { return new frmallimp(parent); });
}

QString frmallimp::defaultFolder()
{
    return QDir(platform::dataFolder()).filePath(QStringLiteral("Import_Export")) + QLatin1Char('/');
}

// The session is built once for each window from the launcher's connection, so whatever it keeps
// lasts until the window is destroyed.
frmallimp::frmallimp(QWidget* parent) : RunDialog(parent), m_session(launcher::DbConnection())
{
    setObjectName(QStringLiteral("frmallimp"));
    setWindowTitle(QStringLiteral("TorvanSuite Import"));

    lblFormTitleTop = named(new QLabel(QStringLiteral("System File Import"), this), QStringLiteral("lblFormTitleTop"));
    QFont big = lblFormTitleTop->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    lblFormTitleTop->setFont(big);
    lblSystemExportMsg = named(new QLabel(QStringLiteral("This Import Utility will import all system data including the customer, fleet and workorder files."), this),
                               QStringLiteral("lblSystemExportMsg"));
    lblSystemExportMsg->setWordWrap(true);

    fraImportSeletion = named(new QGroupBox(QStringLiteral("Import Selections"), this), QStringLiteral("fraImportSeletion"));
    Label1 = named(new QLabel(QStringLiteral("All checked selections will be included in the Import."), fraImportSeletion), QStringLiteral("Label1"));
    static const char* const groups[] = {"Customer", "Truck - Fleet", "Work Order", "ZARN Quotes", "Xw Quotes"};
    auto* groupBox = new QVBoxLayout(fraImportSeletion);
    // kGroups sets both the loop and the array size, so the captions array must have at least
    // kGroups entries.
    for (int i = 0; i < ImportRun::kGroups; ++i) {
        chkIESelection[size_t(i)] = named(new QCheckBox(QString::fromLatin1(groups[i]), fraImportSeletion), QStringLiteral("chkIESelection_%1").arg(i));
        groupBox->addWidget(chkIESelection[size_t(i)]);
        connect(chkIESelection[size_t(i)], &QCheckBox::clicked, this, &frmallimp::chkIESelection_Click);
    }
    groupBox->addWidget(Label1);

    txtImport = named(new QListWidget(this), QStringLiteral("txtImport"));
    txtImport->setSelectionMode(QAbstractItemView::MultiSelection);
    lblSelctionExplaination[0] = named(new QLabel(QStringLiteral("All Deselected Tables will be Excluded from the Import."), this),
                                       QStringLiteral("lblSelctionExplaination_0"));
    lblSelctionExplaination[1] = named(new QLabel(QStringLiteral("Please Make your Selection for the Source Directory of the Files You Wish to Import."), this),
                                       QStringLiteral("lblSelctionExplaination_1"));
    lblSelctionExplaination[1]->setWordWrap(true);
    lblSelctionExplaination[1]->hide();

    Frame1 = named(new QGroupBox(QStringLiteral("File Type"), this), QStringLiteral("Frame1"));
    optFileType = named(new QRadioButton(QStringLiteral("Text Import"), Frame1), QStringLiteral("optFileType_0"));
    optFileType->setChecked(true);
    (new QVBoxLayout(Frame1))->addWidget(optFileType);

    lblSource = named(new QLabel(QStringLiteral("Source :"), this), QStringLiteral("lblSource"));
    // The field starts at defaultFolder, which ends with '/'; cmdDesc_Click keeps that trailing
    // slash.
    txtDest = named(new QLineEdit(defaultFolder(), this), QStringLiteral("txtDest"));
    lblSource->setBuddy(txtDest);
    cmdDesc = named(new QPushButton(QStringLiteral("Source"), this), QStringLiteral("cmdDesc"));
    cmdExport[0] = named(new QPushButton(QStringLiteral("&Append"), this), QStringLiteral("cmdExport_0"));
    cmdExport[1] = named(new QPushButton(QStringLiteral("&Replace"), this), QStringLiteral("cmdExport_1"));
    cmdExit = named(new QPushButton(QStringLiteral("E&xit"), this), QStringLiteral("cmdExit"));
    // Auto-default is off, so Enter in the source field presses no button.
    for (QPushButton* b : {cmdDesc, cmdExport[0], cmdExport[1], cmdExit})
        b->setAutoDefault(false);

    ProgressGauge = named(new QProgressBar(this), QStringLiteral("ProgressGauge"));
    ProgressGauge->setRange(0, 100);
    ProgressGauge->setValue(0);
    ProgressGauge->setTextVisible(false);
    txtRecords = named(new QLineEdit(this), QStringLiteral("txtRecords"));
    txtRecords->setReadOnly(true);
    lblMessage = named(new QLabel(QStringLiteral("Message Area"), this), QStringLiteral("lblMessage"));
    LBLERR = named(new QLabel(this), QStringLiteral("LBLERR"));
    LBLERR->setStyleSheet(QStringLiteral("color: #a00000"));
    LBLERR->setWordWrap(true);

    auto* left = new QVBoxLayout;
    left->addWidget(fraImportSeletion);
    left->addWidget(Frame1);
    auto* right = new QVBoxLayout;
    right->addWidget(txtImport, 1);
    right->addWidget(lblSelctionExplaination[0]);
    auto* choices = new QHBoxLayout;
    choices->addLayout(left);
    choices->addLayout(right, 1);
    auto* source = new QHBoxLayout;
    source->addWidget(lblSource);
    source->addWidget(txtDest, 1);
    source->addWidget(cmdDesc);
    auto* gauge = new QGridLayout;
    gauge->addWidget(ProgressGauge, 0, 0, 1, 3);
    gauge->addWidget(new QLabel(QStringLiteral("0%"), this), 1, 0, Qt::AlignLeft);
    gauge->addWidget(new QLabel(QStringLiteral("50%"), this), 1, 1, Qt::AlignHCenter);
    gauge->addWidget(new QLabel(QStringLiteral("100%"), this), 1, 2, Qt::AlignRight);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(txtRecords, 1);
    buttons->addStretch(1);
    buttons->addWidget(cmdExport[0]);
    buttons->addWidget(cmdExport[1]);
    buttons->addWidget(cmdExit);
    auto* all = new QVBoxLayout(this);
    all->addWidget(lblFormTitleTop);
    all->addWidget(lblSystemExportMsg);
    all->addLayout(choices, 1);
    all->addLayout(source);
    all->addWidget(lblSelctionExplaination[1]);
    all->addLayout(gauge);
    all->addLayout(buttons);
    all->addWidget(lblMessage);
    all->addWidget(LBLERR);
    // Sets the starting size; the layouts still apply their minimums.
    resize(620, 520);

    connect(cmdDesc, &QPushButton::clicked, this, &frmallimp::cmdDesc_Click);
    connect(cmdExport[0], &QPushButton::clicked, this, [this] { cmdExport_Click(0); });
    connect(cmdExport[1], &QPushButton::clicked, this, [this] { cmdExport_Click(1); });
    connect(cmdExit, &QPushButton::clicked, this, &frmallimp::cmdExit_Click);

    // Each session callback writes straight into its widget; repainting happens only where the
    // session calls repaint.
    m_session.message = [this](const QString& text) { lblMessage->setText(text); };
    m_session.records = [this](const QString& text) { txtRecords->setText(text); };
    m_session.progress = [this](int percent) { ProgressGauge->setValue(percent); };
    m_session.lastError = [this](const QString& text) { LBLERR->setText(text); };
    // Every button is disabled and closing refused while a run goes, so events may run
    // between lines without starting anything twice.
    m_session.repaint = [] { QCoreApplication::processEvents(); };
    // The same static hookup can be given to any other ImportSession that should use these message
    // boxes.
    speakFor(m_session);
}

// question returns the box's answer to the session.
void frmallimp::speakFor(ImportSession& session)
{
    session.question = [](const platform::Box& box) { return platform::msgBox(box); };
    // A line the database refused is shown in the database error form, which displays only the
    // description; any other line goes to a plain message box.
    session.tellLine = [](const QString& message, bool refused) {
        if (refused) // the database's refusal, kept as text
            forms::showDbError(db::DbError(-1, message), {forms::DbErrorForm::Description, {}, platform::Icon::None, {}});
        else
            platform::msgBox(message);
    };
}

// The destructor is defined here, where the types the members need are fully included.
frmallimp::~frmallimp() = default;

// Rebuilds the list from the checked groups on every click and selects every entry, which drops
// any deselection made earlier.
void frmallimp::chkIESelection_Click()
{
    ImportRun::Groups groups{};
    for (size_t i = 0; i < groups.size(); ++i)
        groups[i] = chkIESelection[i]->isChecked();
    txtImport->clear();
    txtImport->addItems(ImportRun::subTables(groups));
    txtImport->selectAll();
}

// The picker opens at the trimmed field text; a cancelled pick returns empty and changes nothing.
void frmallimp::cmdDesc_Click()
{
    lblSelctionExplaination[1]->show();
    const QString folder = platform::fileDialogs().pickFolder(QStringLiteral("System File Import"), txtDest->text().trimmed());
    if (!folder.isEmpty())
        txtDest->setText(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

// txtDest is made read-only rather than disabled, so the folder stays readable during a run.
// m_running is what cmdExport_Click checks.
void frmallimp::setRunning(bool on)
{
    m_running = on;
    for (QPushButton* b : {cmdDesc, cmdExport[0], cmdExport[1], cmdExit})
        b->setEnabled(!on);
    fraImportSeletion->setEnabled(!on);
    txtImport->setEnabled(!on);
    txtDest->setReadOnly(on);
}

void frmallimp::cmdExport_Click(int index)
{
    // Events are processed during a run, so this stops a click that arrives in that time from
    // starting a second run.
    if (m_running)
        return;
    ImportRun::Groups groups{};
    for (size_t i = 0; i < groups.size(); ++i)
        groups[i] = chkIESelection[i]->isChecked();
    QStringList selected;
    for (int i = 0; i < txtImport->count(); ++i)
        if (txtImport->item(i)->isSelected())
            selected << txtImport->item(i)->text();
    // The folder is taken as typed, without trimming; the session keeps it for the run.
    m_session.folder = txtDest->text();
    // The button pressed is disabled during the run; it takes the focus back after it.
    const QPointer<QWidget> pressed = focusWidget();
    setRunning(true);
    // Nothing is imported unless the text file type is checked; it is checked from construction.
    if (optFileType->isChecked())
        platform::msgBoxes(ImportRun(m_session).run(groups, selected, index == 1).boxes);
    setRunning(false);
    if (pressed)
        pressed->setFocus();
}

void frmallimp::cmdExit_Click()
{
    // reject ends the dialog with Rejected, which also ends the modal run started by frmAdmin.
    reject();
}
