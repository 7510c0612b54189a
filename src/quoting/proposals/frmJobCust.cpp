/*
 * The custom job editor for a proposal job, built as three tabs: a parts grid, a shop supplies
 * calculator, and labor with notes and totals. Form_Load binds the window to the current job.
 * ShowCustomJobList instead binds it to the proposal and covers the window with the library's
 * custom jobs; picking one loads that job's parts into the grid and rebinds the window to the
 * newly selected job. Every change to the grid updates the parts total and then the procedure
 * total. Each tab change starts a 100 ms single-shot timer whose handler focuses or recalculates
 * for the tab then showing. SAVE writes parts, labor and charges into the job when the procedure
 * total is not zero, and gives the job up when it is.
 */
#include "frmJobCust.h"

#include "CustPartsGrid.h"
#include "JobBoxes.h"
#include "JobPicks.h"
#include "JobStore.h"
#include "PartsGrids.h"
#include "ProposalJobs.h"
#include "ServiceJob.h"
#include "platform/Twips.h"
#include "XwFormat.h"
#include "XwSupprt.h"
#include "XwWindows.h"
#include "Xwdeclr.h"
#include "db/CustomJobTable.h"
#include "forms/ListKeys.h"
#include "links/ServOpLink.h"
#include "platform/MessageBoxes.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using JobBoxes::amount;

namespace {

// Read-only figure label on the supplies and labor tabs, always 110 wide.
QLabel* figure(QWidget* parent, const QString& name)
{
    return JobBoxes::figure(parent, name, 110);
}

// decimal: a rate, hours or percentage box, which takes digits and one decimal point.
QLineEdit* box(QWidget* parent, const QString& name, bool decimal = false)
{
    // Every amount box is 120 wide and selects its text when entered; only decimal boxes are
    // limited to digit keys.
    QLineEdit* e = JobBoxes::amountBox(parent, name, 120);
    if (decimal)
        JobBoxes::takeDecimalKeys(e);
    Xwdeclr::SelectTextOnEntry(e);
    return e;
}

QLabel* header(QWidget* parent, const QString& name)
{
    return JobBoxes::heading(parent, name);
}

} // namespace

frmJobCust::frmJobCust(QWidget* parent) : JobEditor("frmJobCust", " Custom Job ", PartHandOff::JobCust, parent)
{
    lblTitle = header(this, "lblTitle");
    lblTitle->setText("Custom Job  Parts and Services");
    lblTitle->setAlignment(Qt::AlignCenter);
    QFont big = lblTitle->font();
    big.setPointSize(big.pointSize() + 3);
    lblTitle->setFont(big);
    lblBrand = header(this, "lblBrand");
    lblModel = header(this, "lblModel");
    lblSN = header(this, "lblSN");
    lblCode = header(this, "lblCode");
    lblJobOp = header(this, "lblJobOp");
    imgTruckInfo = new QLabel(this);
    imgTruckInfo->setObjectName("imgTruckInfo");
    // The truck picture is fitted into 48 by 32 pixels, keeping its proportions.
    imgTruckInfo->setPixmap(QPixmap(":/images/truck.svg").scaled(48, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    imgTruckInfo->setToolTip("Truck information");
    imgTruckInfo->setCursor(Qt::PointingHandCursor);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName("SSTab1");

    // "&Parts List"
    auto* parts = new QWidget;
    F1Book1 = new CustPartsGrid(parts);
    F1Book1->setObjectName("F1Book1");
    {
        auto* l = new QVBoxLayout(parts);
        l->addWidget(F1Book1, 1);
        auto* note = new QLabel("Part Numbers and Descriptions are required fields", parts);
        note->setAlignment(Qt::AlignCenter);
        l->addWidget(note);
    }
    SSTab1->addTab(parts, "&Parts List");

    // "&Shop Supplies"
    auto* supplies = new QWidget;
    lblParts = figure(supplies, "lblParts");
    txtPartsRate = box(supplies, "txtPartsRate", true);
    // The percentage rates take at most four characters, such as "12.5".
    txtPartsRate->setMaxLength(4);
    lblMiscParts = figure(supplies, "lblMiscParts");
    txtRate1 = box(supplies, "txtRate1", true);
    txtHours1 = box(supplies, "txtHours1", true);
    lblLaborTtl = figure(supplies, "lblLaborTtl");
    txtLaborRate = box(supplies, "txtLaborRate", true);
    txtLaborRate->setMaxLength(4);
    lblMiscLabor = figure(supplies, "lblMiscLabor");
    txtTtlSupply = box(supplies, "txtTtlSupply");
    // The Add to Job button sits on the supplies tab through the grid layout below, at row 7
    // beside the supply charge.
    cmdCopy = namedButton("cmdCopy", "<--  Add to &Job");
    txtEnviron = box(supplies, "txtEnviron");
    {
        auto* g = new QGridLayout(supplies);
        auto* title = header(supplies, "lblSupplyTitle");
        title->setText("Calculate Miscellaneous Shop Supplies");
        title->setAlignment(Qt::AlignCenter);
        g->addWidget(title, 0, 0, 1, 6);
        g->addWidget(new QLabel("Parts Grand Total", supplies), 1, 0);
        g->addWidget(lblParts, 1, 1);
        g->addWidget(new QLabel("Percentage Rate", supplies), 1, 2);
        g->addWidget(txtPartsRate, 1, 3);
        g->addWidget(new QLabel("%", supplies), 1, 4);
        g->addWidget(new QLabel("Misc. Charges", supplies), 2, 2);
        g->addWidget(lblMiscParts, 2, 3);
        g->addWidget(new QLabel("Labor Rate", supplies), 3, 0);
        g->addWidget(txtRate1, 3, 1);
        g->addWidget(new QLabel("Service Time", supplies), 4, 0);
        g->addWidget(txtHours1, 4, 1);
        g->addWidget(new QLabel("Hours", supplies), 4, 2);
        g->addWidget(new QLabel("Labor Total", supplies), 5, 0);
        g->addWidget(lblLaborTtl, 5, 1);
        g->addWidget(new QLabel("Percentage Rate", supplies), 5, 2);
        g->addWidget(txtLaborRate, 5, 3);
        g->addWidget(new QLabel("%", supplies), 5, 4);
        g->addWidget(new QLabel("Misc. Charges", supplies), 6, 2);
        g->addWidget(lblMiscLabor, 6, 3);
        g->addWidget(new QLabel("Miscellaneous Shop Supply Charge", supplies), 7, 0, 1, 2);
        g->addWidget(txtTtlSupply, 7, 3);
        g->addWidget(cmdCopy, 7, 4, 1, 2, Qt::AlignLeft);
        g->addWidget(new QLabel("Environmental Charge", supplies), 8, 0, 1, 2);
        g->addWidget(txtEnviron, 8, 3);
        // Row 9 and column 5 take the spare room, so the calculator stays packed at the top left.
        g->setRowStretch(9, 1);
        g->setColumnStretch(5, 1);
    }
    SSTab1->addTab(supplies, "&Shop Supplies");

    // "&Labor / Notes"
    auto* labor = new QWidget;
    txtHours2 = box(labor, "txtHours2", true);
    txtRate2 = box(labor, "txtRate2", true);
    txtInst = new QPlainTextEdit(labor);
    txtInst->setObjectName("txtInst");
    txtInst->setTabChangesFocus(true);
    lblGrand = figure(labor, "lblGrand");
    lblEnviro = figure(labor, "lblEnviro");
    lblLbrTotal = figure(labor, "lblLbrTotal");
    lblProcTotal = figure(labor, "lblProcTotal");
    {
        auto* g = new QGridLayout(labor);
        g->addWidget(new QLabel("Hours", labor), 0, 0);
        g->addWidget(txtHours2, 0, 1);
        g->addWidget(new QLabel("Labor Rate", labor), 1, 0);
        g->addWidget(txtRate2, 1, 1);
        g->addWidget(new QLabel("Notes", labor), 2, 0, Qt::AlignTop);
        g->addWidget(txtInst, 2, 1, 4, 1);
        g->addWidget(new QLabel(" Parts Total", labor), 0, 2, Qt::AlignRight);
        g->addWidget(lblGrand, 0, 3);
        g->addWidget(new QLabel("Environmental/Supplies", labor), 1, 2, Qt::AlignRight);
        g->addWidget(lblEnviro, 1, 3);
        g->addWidget(new QLabel("Labor Total", labor), 2, 2, Qt::AlignRight);
        g->addWidget(lblLbrTotal, 2, 3);
        g->addWidget(new QLabel("Procedure Total", labor), 3, 2, Qt::AlignRight);
        g->addWidget(lblProcTotal, 3, 3);
        g->setColumnStretch(1, 1);
        g->setRowStretch(5, 1);
    }
    SSTab1->addTab(labor, "&Labor / Notes");

    cmdExit = namedButton("cmdExit", "SA&VE");
    cmdOops = namedButton("cmdOops", "e&Xit without save");
    cmdDlrItem = namedButton("cmdDlrItem", "&Dealer Items");
    cmdPartSearch = namedButton("cmdPartSearch", "OEM P&arts");
    cmdVKT = namedButton("cmdVKT", "VK&T's");
    cmdReman = namedButton("cmdReman", "&Reman");

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    // Starting a running single-shot timer restarts it, so several tab changes within 100 ms run
    // Timer1_Timer only once, for the last tab.
    Timer1->setSingleShot(true);
    Timer1->setInterval(100);

    auto* top = new QVBoxLayout(this);
    top->addWidget(lblTitle);
    auto* head = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(lblBrand), static_cast<QWidget*>(lblModel), static_cast<QWidget*>(lblSN),
                       static_cast<QWidget*>(lblCode)})
        head->addWidget(w);
    head->addStretch();
    head->addWidget(imgTruckInfo);
    top->addLayout(head);
    top->addWidget(lblJobOp);
    top->addWidget(SSTab1, 1);
    auto* buttons = buttonRow({cmdDlrItem, cmdPartSearch, cmdVKT, cmdReman});
    buttons->addSpacing(30);
    // Each insert goes just before the last item, the 30-pixel spacing, so SAVE and then eXit end
    // up ahead of it.
    buttons->insertWidget(buttons->count() - 1, cmdExit);
    buttons->insertWidget(buttons->count() - 1, cmdOops);
    top->addLayout(buttons);

    // The custom-job list lies over the window until a job is chosen.
    lstCustJobs = JobBoxes::customJobList(this);

    connect(lstCustJobs, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { lstCustJobs_Click(item->text()); });
    connect(cmdExit, &QPushButton::clicked, this, &frmJobCust::cmdExit_Click);
    connect(cmdOops, &QPushButton::clicked, this, &frmJobCust::cmdOops_Click);
    connect(SSTab1, &QTabWidget::currentChanged, this, &frmJobCust::SSTab1_Click);
    connect(Timer1, &QTimer::timeout, this, &frmJobCust::Timer1_Timer);
    // Any change to the sheet, recalculations included, refreshes the totals; edits to a cell also
    // go to partsEntered.
    connect(&F1Book1->sheet(), &platform::Sheet::changed, this, &frmJobCust::partsTotalChanged);
    connect(F1Book1, &platform::SheetView::cellEdited, this, &frmJobCust::partsEntered);
    wireCharges();
    // Enter in the rate box works the totals out again, also when the rate did not change.
    connect(txtRate2, &QLineEdit::returnPressed, this, &frmJobCust::CalcProcedureTotal);

    watchBoxes();
}

frmJobCust::~frmJobCust()
{
    // The hand-off is dropped both here and in closeEvent, so parts stop reaching this window
    // whether it is closed or only destroyed.
    PartHandOff::unregisterReceiver(PartHandOff::JobCust, this);
}

void frmJobCust::closeEvent(QCloseEvent* event)
{
    PartHandOff::unregisterReceiver(PartHandOff::JobCust, this);
    // A tab handler still pending would otherwise run on a window that is closing.
    Timer1->stop();
    JobEditor::closeEvent(event);
}

void frmJobCust::Form_Load()
{
    // The editor is bound to the current job before anything below reads or writes it.
    m_job.takeCurrent();
    Xwdeclr::PlaceChildForm(this, false);
    PartHandOff::registerReceiver(PartHandOff::JobCust, this);
    lblBrand->setText(Xwdeclr::ProposalBrand);
    lblModel->setText(Xwdeclr::ProposalModel);
    lblJobOp->setText(Xwdeclr::BrandCode + Xwdeclr::ModelCode + " - Custom Job Details");
    lblCode->setText("Custom");
    // A quick proposal has no truck, so no serial number is shown and the truck picture is hidden.
    if (Xwdeclr::TruckSerial != Xwdeclr::QuickProposalMarker)
        lblSN->setText("s/n " + Xwdeclr::TruckSerial);
    else
        imgTruckInfo->hide();
    Xwdeclr::InitSpreadLook(F1Book1);
    // The grid is reset to DefaultRows empty, shaped rows.
    PreloadCustGrid();
    // Both rate boxes start from the zone labor rate, for example 65 shown as "65.00".
    const QString rate = XwFormat::number(Xwdeclr::ZoneLaborRate, "###.00");
    txtRate1->setText(rate);
    txtRate2->setText(rate);
    // SAVE stays off until the labor tab is chosen; SSTab1_Click enables it there.
    cmdExit->setEnabled(false);
    F1Book1->sheet().recalculate();
}

// ---- The grid ------------------------------------------------------------------------------------

void frmJobCust::shapeRows(int firstRow, int lastRow)
{
    platform::Sheet& s = F1Book1->sheet();
    platform::Sheet::Batch batch(s);
    for (int r = firstRow; r <= lastRow; ++r) {
        // Qty shows no decimals, while Each and Total show two; an empty Qty or Each becomes 0 so
        // the formula has a number to use.
        s.setFormat({{r, 3}, {r, 3}}, platform::SheetNumberFormat::number(0));
        s.setFormat({{r, 4}, {r, 5}}, platform::SheetNumberFormat::number(2));
        if (s.text(r, 3).isEmpty())
            s.setNumber(r, 3, 0);
        if (s.text(r, 4).isEmpty())
            s.setNumber(r, 4, 0);
        // Total is always a formula: row 4 gets "C4 * D4", Qty times Each.
        s.setFormula(r, 5, QStringLiteral("C%1 * D%1").arg(r));
    }
}

// Only rows added by growing are shaped; going from 30 to 50 rows shapes rows 31 to 50, and
// shrinking shapes nothing.
void frmJobCust::setRowCount(int rows)
{
    platform::Sheet& s = F1Book1->sheet();
    const int before = s.rowCount();
    s.setRowCount(rows);
    if (rows > before)
        shapeRows(before + 1, rows);
}

void frmJobCust::PreloadCustGrid()
{
    platform::Sheet& s = F1Book1->sheet();
    platform::Sheet::Batch batch(s);
    // Emptying the grid first lets setRowCount below shape every row from 1.
    s.setRowCount(0);
    s.setColumnCount(5);
    s.setHeadings({"Part Nbr", "Desc", "Qty", "Each", "Total"});
    const double widths[] = {7.375, 42.625, 5.125, 8.75, 11.25};
    for (int c = 1; c <= 5; ++c)
        s.setColumnWidth(c, widths[c - 1]);
    // Total holds the row formula, so it cannot be typed over.
    s.setColumnLocked(5, true);
    F1Book1->setStretchColumn(2);
    setRowCount(DefaultRows);
    F1Book1->setActiveCell(1, 1);
}

void frmJobCust::partsTotalChanged()
{
    // Cells that fail the check are marked before the grid is summed.
    XwSupprt::MarkBadPartsCells(F1Book1->sheet(), XwSupprt::Miscellaneous);
    showPartsTotal(XwSupprt::GridTotal(F1Book1->sheet(), XwSupprt::Miscellaneous));
    // The procedure total follows the parts at once, so that SAVE (or Esc) right after a change of
    // the grid does not take the job for an empty one.
    CalcProcedureTotal();
}

int frmJobCust::FindEndOfList()
{
    return JobPicks::findEndOfList(F1Book1, 2);
}

int frmJobCust::RowCount() const
{
    return F1Book1->sheet().rowCount();
}

void frmJobCust::AddItem2CustomList()
{
    platform::Sheet& s = F1Book1->sheet();
    platform::Sheet::Batch batch(s);
    // The picked part goes into the first row after the list, then the sheet is recalculated and
    // the change is handled as if it had been typed.
    JobPicks::writePickedPart(s, FindEndOfList());
    s.recalculate();
    partsEntered();
}

void frmJobCust::Recalculate()
{
    F1Book1->sheet().recalculate();
}

void frmJobCust::SetJobOp(const QString& caption)
{
    lblJobOp->setText(caption);
}

// ---- Custom jobs from the library ----------------------------------------------------------------

void frmJobCust::ShowCustomJobList()
{
    // Part lookups are hidden while a library job is being chosen; lstCustJobs_Click shows them
    // again.
    cmdDlrItem->hide();
    cmdPartSearch->hide();
    const QStringList titles = JobStore::CustomJobTitles(db::programConnection());
    lstCustJobs->clear();
    // With no titles the window closes at once and list mode is never entered.
    if (titles.isEmpty()) {
        lstCustJobs->hide();
        platform::msgBox("No Custom Jobs in database");
        closeWindow();
        return;
    }
    lstCustJobs->addItems(titles);
    m_listMode = true;
    // No job yet: the one chosen from the list will be of this proposal.
    m_job.takeProposal();
    if (QMdiSubWindow* sub = XwWindows::subWindowOf(this))
        sub->show();
    show();
    // Laid out now: the list stops above the buttons, which stay within reach.
    QRect placed = Twips::rect(1635, 765, 6345, 5760);
    placed.setBottom(std::min(placed.bottom(), cmdExit->mapTo(lstCustJobs->parentWidget(), QPoint(0, 0)).y() - 4));
    lstCustJobs->setGeometry(placed);
    lstCustJobs->show();
    lstCustJobs->raise();
    // In list mode the exit button reads Return, and cmdExit_Click only closes the window.
    cmdExit->setText("&Return");
    cmdExit->setEnabled(true);
    lstCustJobs->setFocus();
}

QWidget* frmJobCust::firstFocus() const
{
    // Focus starts in the job list while it is showing; otherwise no widget is named.
    return lstCustJobs && lstCustJobs->isVisible() ? lstCustJobs : nullptr;
}

void frmJobCust::lstCustJobs_Click(const QString& title)
{
    // Without write access to the proposal the click is ignored and the list stays up.
    if (!m_job.proposalForWrite())
        return;
    m_listMode = false;
    cmdExit->setText("&SAVE");
    lstCustJobs->hide();
    cmdPartSearch->show();
    cmdDlrItem->show();
    LoadCustomJobParts(title);
    // The job code must be current before SelectProposalJob, and takeCurrent must follow it, so
    // that the editor binds to the job just selected.
    Xwdeclr::CurrentJobCode = m_customJobCode;
    XwSupprt::SelectProposalJob(m_customJobCode, " Proposal");
    m_job.takeCurrent();
    Xwdeclr::CurrentJob().JobDesc = title;
    lblTitle->setText(m_customJobCode + ' ' + title);
    lblJobOp->setText(lblTitle->text());
    if (Xwdeclr::TruckSerial == Xwdeclr::QuickProposalMarker)
        imgTruckInfo->hide();
    platform::Sheet& s = F1Book1->sheet();
    Xwdeclr::SetPartsGridHeader(s);
    F1Book1->setActiveCell(1, 1);
    F1Book1->setEnabled(true);
    s.recalculate();
    F1Book1->setFocus();
    // As on load, SAVE waits for the labor tab.
    cmdExit->setEnabled(false);
}

void frmJobCust::LoadCustomJobParts(const QString& title)
{
    namespace p = db::customjob;
    const QSqlDatabase conn = db::programConnection();
    // An unknown title yields number 0 and code "*C00000"; number 42 gives "*C00042".
    m_customJobNumber = JobStore::CustomJobNumber(conn, title).value_or(0);
    m_customJobName = title;
    m_customJobCode = "*C" + XwFormat::number(m_customJobNumber, "00000");
    const db::RecordSet rs = JobStore::CustomJobParts(conn, m_customJobNumber);

    platform::Sheet& s = F1Book1->sheet();
    platform::Sheet::Batch batch(s);
    // Only columns 1 to 4 are cleared; the Total formulas stay.
    s.clearData({{1, 1}, {s.rowCount(), 4}});
    // A job with more parts than the grid has rows makes the grid longer.
    setRowCount(std::max(DefaultRows, rs.rowCount() + 20));
    shapeRows(1, s.rowCount());
    for (int r = 0; r < rs.rowCount(); ++r) {
        s.setText(r + 1, 1, XwFormat::fieldText(rs.value(r, p::PartNum)));
        s.setText(r + 1, 2, XwFormat::fieldText(rs.value(r, p::Descrip)));
        // Qty is written as "###.#" and Each as "####.00", as text that the sheet reads back.
        s.setText(r + 1, 3, XwFormat::number(rs.value(r, p::Qty).toDouble(), "###.#"));
        s.setText(r + 1, 4, XwFormat::number(rs.value(r, p::Price).toDouble(), "####.00"));
    }
}

// ---- Special jobs --------------------------------------------------------------------------------

void frmJobCust::ProposeVKTjob()
{
    // Works exactly like pressing the VKT button.
    cmdVKT_Click();
}

void frmJobCust::ReloadCustPartsData()
{
    // Without a readable job the grid and boxes are left as they are.
    const ServiceJob* held = m_job.read();
    if (!held)
        return;
    const ServiceJob& job = *held;
    platform::Sheet& s = F1Book1->sheet();
    {
        platform::Sheet::Batch batch(s);
        s.clearData({{1, 1}, {s.rowCount(), 4}});
        const int rows = job.MiscItemCount() + 20;
        // Shrinking first and then growing leaves exactly MiscItemCount + 20 rows, for example 25
        // for five items, with all of them reshaped.
        if (rows < s.rowCount())
            s.setRowCount(rows);
        setRowCount(rows);
        shapeRows(1, rows);
        showMiscParts(s);
        s.recalculate();
    }
    // A service rate of 0 or less falls back to the zone labor rate.
    txtRate2->setText(XwFormat::number(job.ServRate > 0 ? job.ServRate : Xwdeclr::ZoneLaborRate, "###.00"));
    txtHours2->setText(XwFormat::number(job.ServTime, "###.#"));
    txtInst->setPlainText(job.ServiceNotes);
    txtTtlSupply->setText(XwFormat::number(job.MiscSupply, "###.00"));
    m_enviro = job.EnviroCharge;
    m_tireMount = job.TireMount;
    // The charge is shown with thousands separators, for example 1234.5 as "1,234.50".
    const QString enviro = XwFormat::number(m_enviro, "#,##0.00");
    lblEnviro->setText(enviro);
    txtEnviron->setText(enviro);
    CalcProcedureTotal();
}

void frmJobCust::DisableLaborEntries()
{
    // With the labor boxes off, both labor totals show the job's tire mount charge instead, or 0
    // when no job is readable; laborEditable then returns false.
    for (QLineEdit* e : {txtHours1, txtHours2, txtRate1, txtRate2, txtEnviron})
        e->setEnabled(false);
    const ServiceJob* job = m_job.read();
    const QString mount = XwFormat::number(job ? job->TireMount : 0, "#,###.00");
    lblLbrTotal->setText(mount);
    lblLaborTtl->setText(mount);
}

// ---- Totals --------------------------------------------------------------------------------------

bool frmJobCust::laborEditable() const
{
    // Labor is editable only while both the supplies rate and the supplies hours boxes are
    // enabled.
    return txtRate1->isEnabled() && txtHours1->isEnabled();
}

// ---- Tabs ----------------------------------------------------------------------------------------

void frmJobCust::showLookupButtons(bool on)
{
    for (QPushButton* b : {cmdDlrItem, cmdPartSearch, cmdVKT, cmdReman})
        b->setVisible(on);
}

void frmJobCust::SSTab1_Click(int tab)
{
    // Lookup buttons show only on the parts tab, and SAVE is enabled only on the labor tab.
    showLookupButtons(tab == PartsTab);
    cmdExit->setEnabled(tab == LaborTab);
    // Tab changes made before the window shows start no timer.
    if (isVisible())
        Timer1->start();
}

void frmJobCust::Timer1_Timer()
{
    Timer1->stop();
    switch (SSTab1->currentIndex()) {
    case PartsTab:
        F1Book1->setActiveCell(1, 1);
        // Focus is taken only when the window is in front, so a background window does not steal
        // it.
        if (inFront())
            F1Book1->setFocus();
        break;
    case SuppliesTab:
        F1Book1->sheet().recalculate();
        if (inFront())
            txtPartsRate->setFocus();
        update();
        break;
    default:
        // Any tab other than parts and supplies is handled as the labor tab.
        showEnviroSupplies("###.00");
        laborTabShown();
    }
}

// ---- Leaving -------------------------------------------------------------------------------------

void frmJobCust::SaveMiscParts(ServiceJob& job)
{
    // This can throw BadPartsCell, which cmdExit_Click catches.
    XwSupprt::ReadMiscPartsGrid(job, F1Book1->sheet());
}

void frmJobCust::reviewMayOpen()
{
    // Review is enabled only when the service operation window is loaded.
    if (auto* servOp = dynamic_cast<ServOpLink*>(XwWindows::loaded(XwWindows::Window::frmServOp)))
        servOp->EnableReview();
}

void frmJobCust::cmdExit_Click()
{
    if (m_listMode) {
        closeWindow();
        return;
    }
    // A procedure total of zero counts as an empty job, which is given up instead of saved.
    if (amount(lblProcTotal) != 0) {
        // Hours and rate that are no number are refused as in the standard job window.
        auto refuse = [this](QLineEdit* entry, const QString& message) {
            platform::msgBox(message, platform::Buttons::Ok, platform::Icon::Exclamation);
            SSTab1->setCurrentIndex(LaborTab);
            Timer1_Timer();
            entry->setFocus();
        };
        // Blank hours are accepted, but hours that are not a number are refused; the rate must
        // always be a number.
        if (txtHours2->isEnabled() && !txtHours2->text().trimmed().isEmpty() && !JobBoxes::holdsNumber(txtHours2))
            return refuse(txtHours2, "Service Hours is a required data field");
        if (!JobBoxes::holdsNumber(txtRate2))
            return refuse(txtRate2, "Service Rate is a required data field");
        // Without write access nothing is saved and the window stays open.
        ServiceJob* job = m_job.write();
        if (!job)
            return;
        try {
            // Parts are saved first; a bad cell sends the person to the parts tab and returns
            // before labor and charges are written, leaving the window open.
            SaveMiscParts(*job);
        } catch (const XwSupprt::BadPartsCell& bad) {
            SSTab1->setCurrentIndex(PartsTab);
            Timer1_Timer();
            XwSupprt::ShowBadPartsCell(*F1Book1, "Parts List", bad);
            return;
        }
        writeLabor(*job);
        job->EnviroCharge = m_enviro;
        job->TireMount = m_tireMount;
        reviewMayOpen();
    } else {
        // Review is not enabled on this path.
        giveUpJob();
    }
    closeWindow();
}

void frmJobCust::cmdOops_Click()
{
    // The job is given up only outside list mode and when givenUpOnExit agrees; review is enabled
    // and the window closed in every case.
    if (!m_listMode && givenUpOnExit())
        giveUpJob();
    reviewMayOpen();
    closeWindow();
}
