/*
 * Builds the report wizard dialog, lets the clerk pick a catalogue report, narrows it by customer
 * and date, and hands it to a viewer. The six tabs are built in a fixed order, and each is wrapped
 * with its own Prev/Next pair. Form_Load resets the wizard and loads the catalogue's descriptions.
 * Picking a report locates its file, reads its data fields and enables the tabs its catalogue row
 * allows. Entering a tab loads what that tab shows. Next on the last tab gathers the selections of
 * the enabled tabs into a new frmViewer. The query name, date field, year, date option and quarter
 * are shared state that the date handlers rebuild as choices change.
 */
#include "frmReportWizard.h"

#include "ContextIDs.h"
#include "ReportCatalog.h"
#include "WaitCursor.h"
#include "Xwdeclr.h"
#include "clsCustomerFetcher.h"
#include "db/DbError.h"
#include "forms/DbErrorBox.h"
#include "db/XwPlusReportsTable.h"
#include "forms/ListKeys.h"
#include "frmViewer.h"
#include "platform/Clock.h"
#include "platform/Folders.h"
#include "platform/MessageBoxes.h"
#include "platform/PageCanvas.h"
#include "platform/PrintDialog.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace r = db::xwplusreports;

namespace {

// Captions in Tab order. The constructor pairs each one by index with the built contents, so this
// list, the Tab enum and the contents array must keep the same order.
const char* const kTabCaptions[] = {"&Report", "&Customers", "&Dates", "&Options", "&Title", "Pre&view"};
// Help context of each tab, also indexed by Tab. SetupTabNumber stores the entry of the tab
// entered, and F1 passes it on.
constexpr int kHelpContexts[] = {10, 20, 30, 40, 50, 60};

// A maxLength of 0 or less leaves Qt's default length in place.
QLineEdit* lineEdit(const QString& name, int maxLength = 0)
{
    auto* box = new QLineEdit;
    box->setObjectName(name);
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    Xwdeclr::SelectTextOnEntry(box);
    return box;
}

QLabel* label(const QString& text)
{
    auto* l = new QLabel(text);
    return l;
}

} // namespace

// Every tab is built before anything is connected, because the connections below need the buttons,
// lists and radio buttons the build functions store. No data is read until Form_Load.
frmReportWizard::frmReportWizard(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmReportWizard"));
    setWindowTitle(QStringLiteral("Vi Doza Report Wizard"));
    setModal(true);

    tabReports = new QTabWidget;
    tabReports->setObjectName(QStringLiteral("tabReports"));
    tabReports->setUsesScrollButtons(false);
    // The braced list calls the build functions left to right, and page() stores each Prev/Next
    // pair at its tab's index in cmdPrev and cmdNext.
    QWidget* contents[] = {buildReportTab(), buildCustomersTab(), buildDatesTab(),
                           buildOptionsTab(), buildTitleTab(), buildPreviewTab()};
    for (int t = 0; t < TabCount; ++t)
        tabReports->addTab(page(t, contents[t]), QString::fromLatin1(kTabCaptions[t]));

    // This E&XIT below the tabs only closes the dialog, unlike the Report tab's own E&XIT.
    cmdExit = new QPushButton(QStringLiteral("E&XIT"));
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setAutoDefault(false);
    auto* exitRow = new QHBoxLayout;
    exitRow->addStretch();
    exitRow->addWidget(cmdExit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabReports);
    layout->addLayout(exitRow);
    resize(560, 420);

    // Entering a tab loads its contents and sets the help context.
    connect(tabReports, &QTabWidget::currentChanged, this, &frmReportWizard::SetupTabNumber);
    // A click and the arrow keys alike choose the report (once per change).
    connect(lstReports, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            lstReports_Click();
    });
    connect(cmdExit, &QPushButton::clicked, this, &frmReportWizard::cmdExit_Click);
    connect(cmdPrinterSelect, &QPushButton::clicked, this, &frmReportWizard::Prompt4PrinterInfo);
    // Each lambda carries its own tab index, so one handler serves all six button pairs.
    for (int t = 0; t < TabCount; ++t) {
        connect(cmdNext[size_t(t)], &QPushButton::clicked, this, [this, t] { cmdNext_Click(t); });
        connect(cmdPrev[size_t(t)], &QPushButton::clicked, this, [this, t] { cmdPrev_Click(t); });
    }
    // QRadioButton::clicked fires only on user action, not on setChecked, so resetting the buttons
    // in code runs no handler.
    for (int i = 0; i < int(optCustomer.size()); ++i)
        connect(optCustomer[size_t(i)], &QRadioButton::clicked, this, [this, i] { optCustomer_Click(i); });
    for (int i = 0; i < int(optDate.size()); ++i)
        connect(optDate[size_t(i)], &QRadioButton::clicked, this, [this, i] { optDate_Click(i); });
    for (int i = 0; i < int(optYear.size()); ++i)
        connect(optYear[size_t(i)], &QRadioButton::clicked, this, [this, i] { optYear_Click(i); });
}

// The contents get stretch factor 1 above a right-aligned button row. The first tab's Prev reads
// E&XIT, and the last tab's Next loses its arrows because it generates the report instead of
// moving on. Auto-default is off so Enter presses neither button.
QWidget* frmReportWizard::page(int tab, QWidget* contents)
{
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("tab_%1").arg(tab));
    auto* prev = new QPushButton(tab == TabReport ? QStringLiteral("E&XIT") : QStringLiteral("<< &Prev"));
    prev->setObjectName(QStringLiteral("cmdPrev_%1").arg(tab));
    auto* next = new QPushButton(tab == TabPreview ? QStringLiteral("&Next") : QStringLiteral("&Next >>"));
    next->setObjectName(QStringLiteral("cmdNext_%1").arg(tab));
    prev->setAutoDefault(false);
    next->setAutoDefault(false);
    cmdPrev[size_t(tab)] = prev;
    cmdNext[size_t(tab)] = next;
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(prev);
    buttons->addWidget(next);
    auto* layout = new QVBoxLayout(w);
    layout->addWidget(contents, 1);
    layout->addLayout(buttons);
    return w;
}

QWidget* frmReportWizard::buildReportTab()
{
    auto* w = new QWidget;
    auto* layout = new QVBoxLayout(w);
    layout->addWidget(label(QStringLiteral("Select Report to Print")));
    lstReports = new QListWidget;
    lstReports->setObjectName(QStringLiteral("lstReports"));
    forms::ListKeys::readOnly(lstReports);
    layout->addWidget(lstReports);
    return w;
}

QWidget* frmReportWizard::buildCustomersTab()
{
    auto* w = new QWidget;
    auto* grid = new QGridLayout(w);
    const char* captions[] = {"&All Customers", "Customer &Range", "&Select Customer"};
    for (int i = 0; i < 3; ++i) {
        optCustomer[size_t(i)] = new QRadioButton(QString::fromLatin1(captions[i]));
        optCustomer[size_t(i)]->setObjectName(QStringLiteral("optCustomer_%1").arg(i));
    }
    optCustomer[0]->setChecked(true);
    // Each range bound holds one character. The bounds and the customer list stay disabled until
    // optCustomer_Click enables the matching one.
    txtStart = lineEdit(QStringLiteral("txtStart"), 1);
    txtEnd = lineEdit(QStringLiteral("txtEnd"), 1);
    Xwdeclr::InstallKeyFilter(txtStart, QStringLiteral("9"));
    Xwdeclr::InstallKeyFilter(txtEnd, QStringLiteral("9"));
    for (QLineEdit* box : {txtStart, txtEnd}) {
        box->setFixedWidth(40);
        box->setEnabled(false);
    }
    lstCustomer = new QListWidget;
    lstCustomer->setObjectName(QStringLiteral("lstCustomer"));
    forms::ListKeys::readOnly(lstCustomer);
    lstCustomer->setEnabled(false);
    auto* range = new QHBoxLayout;
    range->addWidget(txtStart);
    range->addWidget(label(QStringLiteral("to")));
    range->addWidget(txtEnd);
    range->addStretch();
    grid->addWidget(optCustomer[0], 0, 0);
    grid->addWidget(optCustomer[1], 1, 0);
    grid->addLayout(range, 1, 1);
    grid->addWidget(optCustomer[2], 2, 0, Qt::AlignTop);
    grid->addWidget(lstCustomer, 2, 1);
    grid->setColumnStretch(1, 1);
    return w;
}

QWidget* frmReportWizard::buildDatesTab()
{
    auto* w = new QWidget;
    auto* grid = new QGridLayout(w);
    // The option indices carry meaning: 0 is all dates, 1 to 4 are the quarter numbers passed to
    // reports::quarter, and 5 is the typed range. rebuildQuarter and GetDateSelection test these
    // numbers.
    const char* captions[] = {"&All Dates", "&1st Qtr  Jan - Mar", "&2nd Qtr Apr - Jun",
                              "&3rd Qtr Jul - Sep", "&4th Qtr Oct - Dec", "&Date Range"};
    for (int i = 0; i < 6; ++i) {
        optDate[size_t(i)] = new QRadioButton(QString::fromLatin1(captions[i]));
        optDate[size_t(i)]->setObjectName(QStringLiteral("optDate_%1").arg(i));
        grid->addWidget(optDate[size_t(i)], i, 0);
    }
    optDate[0]->setChecked(true);
    // GetDateSelection reads these boxes with reports::readDate. They are enabled only while
    // option 5 is chosen.
    txtStartDate = lineEdit(QStringLiteral("txtStartDate"), 10);
    txtEndDate = lineEdit(QStringLiteral("txtEndDate"), 10);
    for (QLineEdit* box : {txtStartDate, txtEndDate}) {
        Xwdeclr::InstallKeyFilter(box, QStringLiteral("D"));
        box->setFixedWidth(100);
        box->setEnabled(false);
    }
    auto* range = new QHBoxLayout;
    range->addWidget(txtStartDate);
    range->addWidget(label(QStringLiteral("To")));
    range->addWidget(txtEndDate);
    range->addStretch();
    grid->addLayout(range, 5, 1);

    // optYear_Click subtracts the chosen index from today's year: 0 gives the current year, 1 the
    // year before.
    fraYear = new QGroupBox(QStringLiteral(" Report Year "));
    fraYear->setObjectName(QStringLiteral("fraYear"));
    auto* years = new QVBoxLayout(fraYear);
    const char* yearCaptions[] = {"Current Year", "Last Year"};
    for (int i = 0; i < 2; ++i) {
        optYear[size_t(i)] = new QRadioButton(QString::fromLatin1(yearCaptions[i]));
        optYear[size_t(i)]->setObjectName(QStringLiteral("optYear_%1").arg(i));
        years->addWidget(optYear[size_t(i)]);
    }
    optYear[0]->setChecked(true);
    // The year frame spans rows 0 to 3 of column 1, beside the quarter options.
    grid->addWidget(fraYear, 0, 1, 4, 1, Qt::AlignTop);
    grid->setColumnStretch(1, 1);
    return w;
}

QWidget* frmReportWizard::buildOptionsTab()
{
    auto* w = new QWidget;
    auto* layout = new QVBoxLayout(w);
    layout->addWidget(label(QStringLiteral("Selections to Include")));
    // The six boxes start hidden and checked. Each time the Options tab is entered,
    // LoadReportOptions gives them text, a tag and visibility.
    for (int i = 0; i < 6; ++i) {
        chkDisplaySection[size_t(i)] = new QCheckBox;
        chkDisplaySection[size_t(i)]->setObjectName(QStringLiteral("chkDisplaySection_%1").arg(i));
        chkDisplaySection[size_t(i)]->setChecked(true);
        chkDisplaySection[size_t(i)]->setVisible(false);
        layout->addWidget(chkDisplaySection[size_t(i)]);
    }
    layout->addStretch();
    return w;
}

QWidget* frmReportWizard::buildTitleTab()
{
    auto* w = new QWidget;
    auto* grid = new QGridLayout(w);
    txtTitle = lineEdit(QStringLiteral("txtTitle"));
    // Copies defaults to 1, with at most two characters.
    txtCopies = lineEdit(QStringLiteral("txtCopies"), 2);
    txtCopies->setText(QStringLiteral("1"));
    txtCopies->setFixedWidth(40);
    Xwdeclr::InstallKeyFilter(txtCopies, QStringLiteral("6"));
    // Read-only. GetCurrentPrinter fills it with the platform printer's device name.
    txtCurrentPrinter = lineEdit(QStringLiteral("txtCurrentPrinter"));
    txtCurrentPrinter->setReadOnly(true);
    cmdPrinterSelect = new QPushButton(QStringLiteral("Printer &Selection"));
    cmdPrinterSelect->setObjectName(QStringLiteral("cmdPrinterSelect"));
    cmdPrinterSelect->setAutoDefault(false);
    grid->addWidget(label(QStringLiteral("Report Title")), 0, 0);
    grid->addWidget(txtTitle, 0, 1, 1, 2);
    grid->addWidget(label(QStringLiteral("Copies to Print")), 1, 0);
    grid->addWidget(txtCopies, 1, 1, Qt::AlignLeft);
    grid->addWidget(label(QStringLiteral("Current Printer")), 2, 0);
    grid->addWidget(txtCurrentPrinter, 2, 1);
    grid->addWidget(cmdPrinterSelect, 2, 2);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(1, 1);
    return w;
}

QWidget* frmReportWizard::buildPreviewTab()
{
    auto* w = new QWidget;
    auto* layout = new QVBoxLayout(w);
    imgPreview = new QLabel;
    imgPreview->setObjectName(QStringLiteral("imgPreview"));
    // The preview tab shows only an icon and a prompt; the report itself opens in a frmViewer.
    imgPreview->setPixmap(QIcon(QStringLiteral(":/images/xwplus.svg")).pixmap(96, 96));
    imgPreview->setAlignment(Qt::AlignCenter);
    layout->addStretch();
    layout->addWidget(imgPreview);
    auto* text = label(QStringLiteral("Click Next to Generate Report"));
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    layout->addStretch();
    return w;
}

// The report list stays empty after construction alone; it is filled here.
void frmReportWizard::Form_Load()
{
    SetupReportWizard();
}

// Resets the wizard: every tab after Report is disabled, the list is reloaded, and Next stays off
// until a report is chosen. The year, date option and quarter return to the current year and all
// dates.
void frmReportWizard::SetupReportWizard()
{
    ContextIDs::InitHelp(this);
    Xwdeclr::CenterForm(this);
    SetupReportWizardTabs();
    LoadReportDescriptions();
    cmdNext[TabReport]->setEnabled(false);
    m_quarter = {};
    m_reportYear = QString::number(platform::clock().today().year());
    m_dateOption = 0;
    tabReports->setCurrentIndex(TabReport);
    // Called directly because setCurrentIndex emits currentChanged only when the index changes. On
    // a reopen that already sits on TabReport, the help context would otherwise not be set to the
    // first tab's 10.
    SetupTabNumber(TabReport);
    // The wizard opens on its "Report" tab, the first Tab leading into the report list: a list
    // without a current row draws no focus, so a clerk who started in it saw the focus nowhere and
    // reached "E&XIT" with the first Tab. No report is chosen until the list is entered (its first
    // row becomes current, as an arrow key makes it), a row is clicked or an arrow key pressed.
    tabReports->tabBar()->setFocus(Qt::OtherFocusReason);
}

// Disables every tab after Report; the Report tab itself is never disabled here. Used at setup and
// when a chosen report's file is missing.
void frmReportWizard::SetupReportWizardTabs()
{
    for (int t = TabCustomers; t < TabCount; ++t)
        tabReports->setTabEnabled(t, false);
}

// On a database error the error is shown and the list stays empty, so no report can be chosen and
// Next stays disabled.
void frmReportWizard::LoadReportDescriptions()
{
    lstReports->clear();
    try {
        lstReports->addItems(ReportCatalog::descriptions(Xwdeclr::DbConnection()));
    } catch (const db::DbError& e) {
        forms::showDbError(e);
    }
}

// Returns the case-insensitive match inside the folder. For example, the name "Sales.rpt" finds an
// existing "sales.RPT" and returns its path with found true. A name such as "..", or one with a
// slash or backslash, returns early with found false and the path the name forms, which the
// missing-file message shows.
frmReportWizard::ReportFile frmReportWizard::LocateReport(const QString& reportName)
{
    const QString folder = QDir(platform::programFolder()).filePath(QStringLiteral("reports"));
    ReportFile file{folder + QLatin1Char('/') + reportName, false};
    // Only a plain file name of the folder: nothing that climbs out or names another folder.
    if (reportName.isEmpty() || reportName.contains(QLatin1Char('/')) || reportName.contains(QLatin1Char('\\')) ||
        reportName == QLatin1String(".") || reportName == QLatin1String(".."))
        return file;
    const QString found = platform::findFileNoCase(folder, reportName);
    if (found.isEmpty())
        return file;
    // A link that points elsewhere is not a file of the folder either.
    const QFileInfo target(QFileInfo(found).canonicalFilePath());
    // canonicalFilePath resolves links, so a link whose target lies in another folder has a
    // different parent and is refused. The folder is compared in canonical form as well, so a
    // linked program folder still matches itself.
    if (!target.isFile() || target.absolutePath() != QFileInfo(folder).canonicalFilePath())
        return file;
    return {found, true};
}

// A failed catalogue read is shown and yields an empty name, which LocateReport refuses. Besides
// returning the path, this sets m_reportFound, which lstReports_Click reads right after.
QString frmReportWizard::GetReportName(const QString& description)
{
    const QString name = forms::readOrShowDbError([&] { return ReportCatalog::reportName(Xwdeclr::DbConnection(), description); })
                             .value_or(QString());
    const ReportFile file = LocateReport(name);
    m_reportFound = file.found;
    return file.path;
}

// All six fields are cleared first, so a report with no catalogue row, or a failed read, keeps
// none of the previous report's values.
void frmReportWizard::GetDataFieldNames(const QString& description)
{
    m_databaseName.clear();
    m_queryName.clear();
    m_customerField.clear();
    m_dateField.clear();
    m_attachedTable1.clear();
    m_sourceDB1.clear();
    const auto rs = forms::readOrShowDbError([&] { return ReportCatalog::dataFields(Xwdeclr::DbConnection(), description); });
    // An empty optional means the read failed and its error was already shown.
    if (!rs || rs->isEmpty())
        return;
    m_databaseName = rs->text(r::DatabaseName).trimmed();
    m_queryName = rs->text(r::QueryName).trimmed();
    m_customerField = rs->text(r::CustomerFieldName).trimmed();
    m_dateField = rs->text(r::DateFieldName).trimmed();
    m_attachedTable1 = rs->text(r::AttachedTable1).trimmed();
    m_sourceDB1 = rs->text(r::SourceDB1).trimmed();
}

// A failed read counts as not set, so the tab it decides stays disabled.
bool frmReportWizard::columnSet(const QString& description, const QString& column)
{
    return forms::readOrShowDbError([&] { return ReportCatalog::columnSet(Xwdeclr::DbConnection(), description, column); })
        .value_or(false);
}

bool frmReportWizard::EnableCustomerTabTest(const QString& description)
{
    return columnSet(description, r::CustomerFieldName);
}

bool frmReportWizard::EnableDatesTabTest(const QString& description)
{
    return columnSet(description, r::DateFieldName);
}

bool frmReportWizard::EnableOptionsTabTest(const QString& description)
{
    return columnSet(description, r::ReportSectionDesc);
}

// The Title tab is enabled for every report whose file is found.
bool frmReportWizard::EnableTitleTabTest() const
{
    return true;
}

// The Preview tab is enabled for every report whose file is found.
bool frmReportWizard::EnablePrintTabTest() const
{
    return true;
}

// The title defaults to the report's description. GetReportName must run first, since it sets
// m_reportFound, which decides whether anything else is read.
void frmReportWizard::lstReports_Click()
{
    QListWidgetItem* item = lstReports->currentItem();
    if (!item)
        return;
    const QString description = item->text();
    txtTitle->setText(description);
    m_reportPath = GetReportName(description);
    if (!m_reportFound) {
        // The message shows the path formed from the catalogue name, even when that name was
        // refused.
        platform::msgBox(m_reportPath + " could not be located" + "\n\n" + "Exit the program or " + "select another report",
                         platform::Buttons::Ok, platform::Icon::Information, QStringLiteral("Missing Report File"));
        cmdNext[TabReport]->setEnabled(false);
        // Nothing further of a report that is not there can be reached.
        SetupReportWizardTabs();
        return;
    }
    GetDataFieldNames(description);
    cmdNext[TabReport]->setEnabled(!m_reportPath.isEmpty());
    // Each tab follows its catalogue column: Customers needs CustomerFieldName, Dates needs
    // DateFieldName and Options needs ReportSectionDesc. GetRecordSelections later reads these
    // enabled states to decide which selections apply.
    tabReports->setTabEnabled(TabCustomers, EnableCustomerTabTest(description));
    tabReports->setTabEnabled(TabDates, EnableDatesTabTest(description));
    tabReports->setTabEnabled(TabOptions, EnableOptionsTabTest(description));
    tabReports->setTabEnabled(TabTitle, EnableTitleTabTest());
    tabReports->setTabEnabled(TabPreview, EnablePrintTabTest());
}

// An index outside the tabs, such as the -1 that currentChanged gives when there is no current
// tab, is ignored. The loads repeat on every entry, so each tab shows the latest chosen report.
void frmReportWizard::SetupTabNumber(int tab)
{
    if (tab < 0 || tab >= TabCount)
        return;
    m_helpContext = kHelpContexts[tab];
    switch (tab) {
    case TabCustomers: LoadCustomerSelections(); break;
    case TabOptions: LoadReportOptions(); break;
    case TabTitle: GetCurrentPrinter(); break;
    default: break;
    }
}

// An empty database name, from a report with no catalogue row, leaves the list empty. Rows with an
// empty CustomerID are skipped. GetCustomerSelection later uses the chosen name as the customer to
// select.
void frmReportWizard::LoadCustomerSelections()
{
    lstCustomer->clear();
    if (m_databaseName.isEmpty())
        return;
    try {
        // The wait cursor stays for this scope, and an exception ends it too.
        WaitCursor wait;
        // Only the names are listed: the locator's few columns, not every column of every customer.
        const db::RecordSet rs = clsCustomerFetcher(Xwdeclr::DbConnection()).GetLocatorList();
        for (int i = 0; i < rs.rowCount(); ++i) {
            if (!rs.value(i, QStringLiteral("CustomerID")).toString().isEmpty())
                lstCustomer->addItem(rs.value(i, QStringLiteral("CustomerName")).toString());
        }
    } catch (const db::DbError& e) {
        forms::showDbError(e);
    }
}

// All six boxes are cleared first, so sections of an earlier report do not linger when the new one
// has fewer. The tag of each box holds its section's ID.
void frmReportWizard::LoadReportOptions()
{
    for (QCheckBox* box : chkDisplaySection) {
        box->setVisible(false);
        box->setText(QString());
        box->setProperty("tag", QString());
    }
    // With no current report the description is empty.
    const QString description = lstReports->currentItem() ? lstReports->currentItem()->text() : QString();
    try {
        const db::RecordSet rs = ReportCatalog::sections(Xwdeclr::DbConnection(), description);
        // Five boxes at most are filled; the sixth is never shown.
        for (int i = 0; i < rs.rowCount() && i < 5; ++i) {
            QCheckBox* box = chkDisplaySection[size_t(i)];
            box->setText(rs.value(i, r::ReportSectionDesc).toString());
            box->setProperty("tag", rs.value(i, r::CrystalSectionID).toString());
            box->setVisible(true);
        }
    } catch (const db::DbError& e) {
        forms::showDbError(e);
    }
}

void frmReportWizard::GetCurrentPrinter()
{
    txtCurrentPrinter->setText(platform::printer().deviceName());
}

// The dialog edits a copy of the setup, which is written back only when the dialog returns true.
// The printer box is refreshed either way.
void frmReportWizard::Prompt4PrinterInfo()
{
    platform::PrintSetup setup = platform::printer().printSetup();
    if (platform::printDialog().run(setup, QStringLiteral("Parts List Printing Options")))
        platform::printer().setPrintSetup(setup);
    GetCurrentPrinter();
}

// Next on the Preview tab generates the report. On any other tab it moves to the nearest later
// enabled tab: for example, from Report with Customers disabled and Dates enabled, it goes to
// Dates. With no later enabled tab it does nothing.
void frmReportWizard::cmdNext_Click(int tab)
{
    if (tab == TabPreview) {
        WaitCursor wait;
        PreviewTheReport();
        return;
    }
    for (int t = tab + 1; t < TabCount; ++t) {
        if (tabReports->isTabEnabled(t)) {
            tabReports->setCurrentIndex(t);
            return;
        }
    }
}

// Prev mirrors Next and moves to the nearest earlier enabled tab; the Report tab is never
// disabled, so one always exists.
void frmReportWizard::cmdPrev_Click(int tab)
{
    if (tab == TabReport) {
        // The Report tab's EXIT ends the program; it asks only when a proposal would be lost.
        if (Xwdeclr::MayEndProgram())
            Xwdeclr::EndProgram();
        return;
    }
    for (int t = tab - 1; t >= 0; --t) {
        if (tabReports->isTabEnabled(t)) {
            tabReports->setCurrentIndex(t);
            return;
        }
    }
}

// Closes only the dialog, with the Rejected result.
void frmReportWizard::cmdExit_Click()
{
    done(QDialog::Rejected);
}

// Every way of closing passes through here, including Escape, which QDialog turns into reject()
// and then done(), so help is quit each time.
void frmReportWizard::done(int result)
{
    ContextIDs::HelpQuit();
    QDialog::done(result);
}

// Index 1 enables the range boxes and index 2 the customer list. setChecked covers calls that do
// not come from a click.
void frmReportWizard::optCustomer_Click(int index)
{
    optCustomer[size_t(index)]->setChecked(true);
    txtStart->setEnabled(index == 1);
    txtEnd->setEnabled(index == 1);
    lstCustomer->setEnabled(index == 2);
}

// The quarter is rebuilt so GetDateSelection finds one matching the chosen quarter and year.
void frmReportWizard::optDate_Click(int index)
{
    optDate[size_t(index)]->setChecked(true);
    m_dateOption = index;
    txtStartDate->setEnabled(index == 5);
    txtEndDate->setEnabled(index == 5);
    rebuildQuarter();
}

// For example, index 1 gives the year before today's. The quarter is rebuilt so a quarter already
// chosen follows the new year.
void frmReportWizard::optYear_Click(int index)
{
    optYear[size_t(index)]->setChecked(true);
    m_reportYear = QString::number(platform::clock().today().year() - index);
    rebuildQuarter();
}

// Only options 1 to 4 build a quarter. For 0 and 5, m_quarter keeps its last value, but
// GetDateSelection does not read it then.
void frmReportWizard::rebuildQuarter()
{
    if (m_dateOption >= 1 && m_dateOption <= 4)
        m_quarter = reports::quarter(m_queryName, m_dateField, m_reportYear.toInt(), m_dateOption);
}

// An empty Selection adds no restriction. A range needs both bounds typed; otherwise the clerk is
// told that all records will be shown.
reports::Selection frmReportWizard::GetCustomerSelection()
{
    if (optCustomer[1]->isChecked()) {
        if (txtStart->text().isEmpty() || txtEnd->text().isEmpty()) {
            platform::msgBox(QStringLiteral("Invalid Customer Range - displaying all records"));
            return {};
        }
        return reports::customerRange(m_queryName, m_customerField, txtStart->text(), txtEnd->text());
    }
    if (optCustomer[2]->isChecked()) {
        const QString name = lstCustomer->currentItem() ? lstCustomer->currentItem()->text() : QString();
        // A name with an apostrophe is cut before it. For example, "O'Brien" has its apostrophe at
        // index 1, so the message shows "O'" and the selection is of customers starting with "O".
        const qsizetype apostrophe = name.indexOf(QLatin1Char('\''));
        if (apostrophe < 0)
            return reports::customerNamed(m_queryName, m_customerField, name);
        platform::msgBox(QStringLiteral("Customer name can not contain the apostrope") + "\n\n" +
                         "Creating a report of all customers" + " starting with the letters " + name.left(apostrophe + 1));
        return reports::customerStartingWith(m_queryName, m_customerField, name.left(apostrophe));
    }
    return {};
}

// The typed range applies only when both dates read as valid; otherwise there is no date
// restriction and no message.
reports::Selection frmReportWizard::GetDateSelection()
{
    if (m_dateOption >= 1 && m_dateOption <= 4)
        return m_quarter;
    if (m_dateOption == 5) {
        const QDate first = reports::readDate(txtStartDate->text());
        const QDate last = reports::readDate(txtEndDate->text());
        if (first.isValid() && last.isValid())
            return reports::dateRange(m_queryName, m_dateField, first, last);
    }
    return {};
}

// Only tabs enabled for the current report contribute, so choices left on a tab that a later
// report disabled are ignored. The two selections are combined with +=.
reports::Selection frmReportWizard::GetRecordSelections()
{
    reports::Selection selection;
    if (tabReports->isTabEnabled(TabCustomers))
        selection += GetCustomerSelection();
    if (tabReports->isTabEnabled(TabDates))
        selection += GetDateSelection();
    return selection;
}

// m_viewer is a QPointer, so a viewer already destroyed leaves it null and the delete does
// nothing. The new viewer is parented to the wizard.
void frmReportWizard::PreviewTheReport()
{
    const reports::Selection selection = GetRecordSelections();
    delete m_viewer;
    m_viewer = new frmViewer(this);
    m_viewer->RunXwPlusReport(m_reportPath, txtTitle->text(), selection);
}

// F1 opens help for the current tab's context and goes no further. Every other key, Escape
// included, goes to QDialog.
void frmReportWizard::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        ContextIDs::HelpContext(m_helpContext);
        return;
    }
    QDialog::keyPressEvent(event);
}
