/*
 * Builds the export dialog and runs one export for each Append or Replace click. A click on a
 * group box refills the sub-table list from basAutoMappings::subTables. An export turns the
 * selected entries back into file names and hands them, with the checked groups and the
 * destination folder, to ExportRun; the result is then shown in message boxes. While a run goes,
 * setRunning disables the controls, and the View callbacks draw progress by processing pending
 * events other than user input.
 */
#include "frmallexp.h"

#include "DbConnection.h"
#include "ExportRun.h"
#include "basAutoMappings.h"
#include "frmAdmin.h"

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

// frmAdmin reads the registration when it is built and enables E&xport only if this has already
// run; the factory is given no parent.
void frmallexp::registerWindow()
{
    frmAdmin::registerWindow(XwWindows::Window::frmallexp, [](QWidget* parent) { return new frmallexp(parent); });
}

// This is the same folder frmallimp::defaultFolder proposes, so by default an import reads where
// an export wrote.
QString frmallexp::defaultFolder()
{
    return QDir(platform::dataFolder()).filePath(QStringLiteral("Import_Export")) + QLatin1Char('/');
}

namespace {

// Sets the object name and returns the same widget, so creating, naming and storing a control fits
// in one statement.
template <typename W>
W* named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// With auto-default off, no button becomes the dialog's default, so Enter in the destination field
// neither starts an export nor closes the window.
QPushButton* button(const QString& caption, const char* name, QWidget* parent)
{
    auto* b = named(new QPushButton(caption, parent), name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

frmallexp::frmallexp(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmallexp"));
    setWindowTitle(QStringLiteral("TorvanSuite Export"));

    lblFormTitleTop = named(new QLabel(QStringLiteral("System File Export"), this), "lblFormTitleTop");
    QFont big = lblFormTitleTop->font();
    // The title is half again the base size, e.g. 8 pt becomes 12 pt.
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    lblFormTitleTop->setFont(big);
    lblSystemExportMsg = named(new QLabel(QStringLiteral("This Export Utility will export all system data including the "
                                                         "customer, fleet and workorder files."), this),
                               "lblSystemExportMsg");
    lblSystemExportMsg->setWordWrap(true);
    Label5 = named(new QLabel(QStringLiteral("Export Selections   "), this), "Label5");
    Label1 = named(new QLabel(QStringLiteral("All Checked Selections will be included into the Export."), this), "Label1");
    Label1->setWordWrap(true);

    static const char* const groups[] = {"Customer", "Truck - Fleet", "Work Order", "ZARN Quotes", "Xw Quotes"};
    // A box's index must match SubTable::group and the groups array built in cmdExport_Click, so
    // the order of these captions matters.
    for (int i = 0; i < 5; ++i) {
        chkIESelection[size_t(i)] = new QCheckBox(QString::fromLatin1(groups[i]), this);
        chkIESelection[size_t(i)]->setObjectName(QStringLiteral("chkIESelection_%1").arg(i));
        // clicked fires only for user clicks, not for setChecked from code, so setting a box from
        // code does not refill the list.
        connect(chkIESelection[size_t(i)], &QCheckBox::clicked, this, &frmallexp::chkIESelection_Click);
    }
    txtImport = named(new QListWidget(this), "txtImport");
    // In MultiSelection each click toggles one entry; only the selected entries are exported.
    txtImport->setSelectionMode(QAbstractItemView::MultiSelection);
    lblSelctionExplaination[0] = new QLabel(QStringLiteral("All Deselected Tables will be Excluded from the Export."), this);
    lblSelctionExplaination[1] = new QLabel(QStringLiteral("Please Make your Selection for the Destination of the Export."), this);
    for (int i = 0; i < 2; ++i) {
        lblSelctionExplaination[size_t(i)]->setObjectName(QStringLiteral("lblSelctionExplaination_%1").arg(i));
        lblSelctionExplaination[size_t(i)]->setWordWrap(true);
    }

    Frame1 = named(new QGroupBox(QStringLiteral("File Type"), this), "Frame1");
    optFileType = named(new QRadioButton(QStringLiteral("Text Export"), Frame1), "optFileType");
    // This is the only file type offered, so it is checked from the start.
    optFileType->setChecked(true);
    auto* frameLayout = new QVBoxLayout(Frame1);
    frameLayout->addWidget(optFileType);

    cmdDesc = button(QStringLiteral("Destination"), "cmdDesc", this);
    txtDest = named(new QLineEdit(this), "txtDest");
    cmdExport[0] = button(QStringLiteral("&Append"), "cmdExport_0", this);
    cmdExport[1] = button(QStringLiteral("&Replace"), "cmdExport_1", this);
    cmdExit = button(QStringLiteral("E&xit"), "cmdExit", this);
    LBLERR = named(new QLabel(QStringLiteral("Error Messages"), this), "LBLERR");
    LBLERR->setStyleSheet(QStringLiteral("color: red"));
    txtRecords = named(new QLineEdit(this), "txtRecords");
    txtRecords->setReadOnly(true);
    lblMessage = named(new QLabel(QStringLiteral("Message Area"), this), "lblMessage");
    lblMessage->setMinimumWidth(420);
    ProgressGauge = named(new QProgressBar(this), "ProgressGauge");
    // The range 0 to 100 lets the gauge read as a percent, in line with the 0%, 50% and 100% marks
    // below it.
    ProgressGauge->setRange(0, 100);
    ProgressGauge->setTextVisible(false);
    static const char* const marks[] = {"0%", "50%", "100%"};
    for (int i = 0; i < 3; ++i) {
        lblProgress[size_t(i)] = new QLabel(QString::fromLatin1(marks[i]), this);
        lblProgress[size_t(i)]->setObjectName(QStringLiteral("lblProgress_%1").arg(i));
    }

    connect(cmdDesc, &QPushButton::clicked, this, &frmallexp::cmdDesc_Click);
    // The index tells cmdExport_Click to append (0) or replace (1).
    connect(cmdExport[0], &QPushButton::clicked, this, [this] { cmdExport_Click(0); });
    connect(cmdExport[1], &QPushButton::clicked, this, [this] { cmdExport_Click(1); });
    connect(cmdExit, &QPushButton::clicked, this, &frmallexp::cmdExit_Click);

    auto* selections = new QVBoxLayout;
    selections->addWidget(Label5);
    selections->addWidget(Label1);
    for (QCheckBox* box : chkIESelection)
        selections->addWidget(box);
    selections->addStretch();
    auto* list = new QVBoxLayout;
    list->addWidget(txtImport);
    list->addWidget(lblSelctionExplaination[0]);
    auto* choose = new QHBoxLayout;
    choose->addLayout(selections);
    choose->addLayout(list);
    choose->addWidget(Frame1, 0, Qt::AlignTop);

    auto* dest = new QHBoxLayout;
    dest->addWidget(cmdDesc);
    dest->addWidget(txtDest, 1);

    auto* gaugeMarks = new QHBoxLayout;
    gaugeMarks->addWidget(lblProgress[0]);
    gaugeMarks->addStretch();
    gaugeMarks->addWidget(lblProgress[1]);
    gaugeMarks->addStretch();
    gaugeMarks->addWidget(lblProgress[2]);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdExport[0]);
    buttons->addWidget(cmdExport[1]);
    buttons->addStretch();
    buttons->addWidget(cmdExit);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblFormTitleTop);
    layout->addWidget(lblSystemExportMsg);
    layout->addLayout(choose);
    layout->addWidget(lblSelctionExplaination[1]);
    layout->addLayout(dest);
    layout->addWidget(lblMessage);
    layout->addWidget(txtRecords);
    layout->addWidget(ProgressGauge);
    layout->addLayout(gaugeMarks);
    layout->addWidget(LBLERR);
    layout->addLayout(buttons);

    // Load.
    lblSelctionExplaination[1]->hide();
    // Clears the design-time caption so that no error text shows before a run.
    LBLERR->clear();
    // The folder the installation ships with; a folder the user types must exist.
    QDir().mkpath(defaultFolder());
    // The field keeps the trailing '/' from defaultFolder; a folder picked later is stored through
    // cleanPath, which drops it.
    txtDest->setText(defaultFolder());
}

// Rebuilds the list from scratch on every click: each sub-table whose group box is checked is
// listed in subTables order, then all entries are selected. Any entry the user had deselected is
// selected again.
void frmallexp::chkIESelection_Click()
{
    txtImport->clear();
    for (const basAutoMappings::SubTable& s : basAutoMappings::subTables())
        if (chkIESelection[size_t(s.group)]->isChecked())
            txtImport->addItem(s.entry);
    txtImport->selectAll();
}

// Shows the prompt, which stays visible afterwards, and opens the picker at the current
// destination; a cancelled pick returns empty and leaves the field unchanged.
void frmallexp::cmdDesc_Click()
{
    lblSelctionExplaination[1]->show();
    const QString folder = platform::fileDialogs().pickFolder(lblSelctionExplaination[1]->text(), txtDest->text());
    if (!folder.isEmpty())
        txtDest->setText(QDir::cleanPath(folder));
}

// Toggles every control that could change the run or start another one. The gauge, the labels and
// txtRecords stay enabled so they can show progress.
void frmallexp::setRunning(bool running)
{
    for (QWidget* w : std::initializer_list<QWidget*>{cmdDesc, cmdExport[0], cmdExport[1], cmdExit, txtDest, txtImport,
                                                      optFileType})
        w->setEnabled(!running);
    for (QCheckBox* box : chkIESelection)
        box->setEnabled(!running);
}

void frmallexp::cmdExport_Click(int index)
{
    lblMessage->show();
    LBLERR->clear();
    lblMessage->clear();
    // The button pressed is disabled during the run; it takes the focus back after it.
    const QPointer<QWidget> pressed = focusWidget();
    setRunning(true);
    // Processing events repaints the labels and the gauge mid-run; leaving out user input keeps
    // clicks and keys from being handled during the run.
    const auto redraw = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    ExportRun::View view;
    // Each new message puts the gauge back at its minimum for the next step.
    view.message = [this, redraw](const QString& text) {
        lblMessage->setText(text);
        ProgressGauge->setValue(ProgressGauge->minimum());
        redraw();
    };
    // When rows is 0, the text and the gauge stay as they are and no division takes place. For row
    // 250 of 1000 the gauge is set to 100*250/1000 = 25, computed in qint64.
    view.record = [this, redraw](qint64 row, qint64 rows) {
        if (rows > 0) {
            txtRecords->setText(QStringLiteral("%1 out of %2").arg(row).arg(rows));
            ProgressGauge->setValue(int(ProgressGauge->maximum() * row / rows));
        }
        redraw();
    };
    // The index into groups is the group number, the same as the check box index.
    std::array<bool, 5> groups{};
    for (size_t i = 0; i < groups.size(); ++i)
        groups[i] = chkIESelection[i]->isChecked();
    QStringList files;
    // Each selected entry is matched against every sub-table, so an entry text shared by several
    // sub-tables adds all of their files.
    for (int i = 0; i < txtImport->count(); ++i) {
        if (!txtImport->item(i)->isSelected())
            continue;
        for (const basAutoMappings::SubTable& s : basAutoMappings::subTables())
            if (s.entry == txtImport->item(i)->text())
                files << s.fileName;
    }
    // The destination is passed exactly as it stands in txtDest, with no trimming or check that
    // the folder exists.
    ExportRun run(launcher::DbConnection(), txtDest->text(), view);
    // The controls are re-enabled only after platform::msgBoxes has been given the run's result.
    platform::msgBoxes(run.run(groups, files, index == 0 ? ExportRun::Mode::Append : ExportRun::Mode::Replace));
    setRunning(false);
    // QPointer becomes null if the focused widget was destroyed during the run, so focus is only
    // given back to a widget that still exists.
    if (pressed)
        pressed->setFocus();
}

void frmallexp::cmdExit_Click()
{
    close();
}
