/*
 * Edits one catalogue job of the proposal in five tabs. The first three tabs are parts grids:
 * Recommended and Additional come from the catalogue, and Miscellaneous holds free rows. The other
 * two are the shop-supplies page and the labour and notes page. Form_Load holds the current job,
 * fills the detail lists, presets the grids with the job's prices, and loads the guide and job
 * hours. Each grid change updates that grid's total label and, when the text differs, the parts
 * grand total. Timer1 fires after a tab change to focus that page. SAVE checks hours, rate and
 * every grid before it writes parts, guide hours, labour and the environmental charge into the
 * held job. While it exists, the window is the JobForm receiver of picked parts, which go after
 * the last filled miscellaneous row.
 */
#include "frmJobForm.h"

#include "JobBoxes.h"
#include "JobCalculator.h"
#include "JobPicks.h"
#include "JobStore.h"
#include "PartsGrids.h"
#include "ServiceCatalog.h"
#include "ProposalJobs.h"
#include "ServiceJob.h"
#include "XwFormat.h"
#include "XwSupprt.h"
#include "XwWindows.h"
#include "Xwdeclr.h"
#include "db/JobAreaTable.h"
#include "forms/DbErrorBox.h"
#include "forms/ListKeys.h"
#include "platform/MessageBoxes.h"
#include "platform/SheetView.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using JobBoxes::amount;

namespace {

// Empty miscellaneous rows offered beyond the job's own items.
constexpr int kMiscFreeRows = 20;

// The captions of the parts tabs, naming a grid in messages.
const char* const kGridNames[] = {"Recommended", "Additional", "Miscellaneous"};

// The figures and boxes of this window's pages.
QLabel* amountLabel(QWidget* parent, const QString& name)
{
    return JobBoxes::figure(parent, name, 90);
}

QLineEdit* amountBox(QWidget* parent, const QString& name)
{
    return JobBoxes::amountBox(parent, name, 110);
}

QLabel* title(QWidget* parent, const QString& text)
{
    return JobBoxes::heading(parent, {}, text);
}

} // namespace

// Grid indices 0-2 are also the tab indices of their pages. Timer1_Timer and cmdExit_Click rely on
// this, so the pages must be added in this order.
frmJobForm::frmJobForm(QWidget* parent) : JobEditor("frmJobForm", " Job Form ", PartHandOff::JobForm, parent)
{
    lblBrand = JobBoxes::heading(this, "lblBrand");
    lblModel = JobBoxes::heading(this, "lblModel");
    lblSN = JobBoxes::heading(this, "lblSN");
    lblCode = JobBoxes::heading(this, "lblCode");
    lblJobOp = JobBoxes::heading(this, "lblJobOp");
    imgTruckInfo = new QLabel(this);
    imgTruckInfo->setObjectName("imgTruckInfo");
    imgTruckInfo->setPixmap(QPixmap(":/images/truck.svg").scaledToHeight(40, Qt::SmoothTransformation));
    imgTruckInfo->installEventFilter(this);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName("SSTab1");
    for (int i = 0; i < 3; ++i) {
        lstJobDetail[size_t(i)] = new QListWidget(this);
        lstJobDetail[size_t(i)]->setObjectName(QStringLiteral("lstJobDetail_%1").arg(i));
        forms::ListKeys::readOnly(lstJobDetail[size_t(i)]);
        F1Book1[size_t(i)] = new platform::SheetView(nullptr, this);
        F1Book1[size_t(i)]->setObjectName(QStringLiteral("F1Book1_%1").arg(i));
        lblPartsTtl[size_t(i)] = amountLabel(this, "");
        lblPartsTtl[size_t(i)]->setObjectName(QStringLiteral("lblPartsTtl_%1").arg(i));
        const int grid = i;
        // The grid index is captured by value, so each sheet reports its own index to gridChanged.
        connect(&F1Book1[size_t(i)]->sheet(), &platform::Sheet::changed, this, [this, grid] { gridChanged(grid); });
        connect(F1Book1[size_t(i)], &platform::SheetView::cellEdited, this, &frmJobForm::partsEntered);
    }
    lblParts = amountLabel(this, "lblParts");
    txtPartsRate = amountBox(this, "txtPartsRate");
    // Percentage boxes take at most 4 characters.
    txtPartsRate->setMaxLength(4);
    lblMiscParts = amountLabel(this, "lblMiscParts");
    txtRate1 = amountBox(this, "txtRate1");
    txtHours1 = amountBox(this, "txtHours1");
    lblLaborTtl = amountLabel(this, "lblLaborTtl");
    txtLaborRate = amountBox(this, "txtLaborRate");
    txtLaborRate->setMaxLength(4);
    lblMiscLabor = amountLabel(this, "lblMiscLabor");
    txtTtlSupply = amountBox(this, "txtTtlSupply");
    txtEnviron = amountBox(this, "txtEnviron");
    cmdCopy = namedButton("cmdCopy", "<--  Add to &Job");
    txtHours2 = amountBox(this, "txtHours2");
    txtRate2 = amountBox(this, "txtRate2");
    txtInst = new QPlainTextEdit(this);
    txtInst->setObjectName("txtInst");
    lblGrand = amountLabel(this, "lblGrand");
    lblEnviro = amountLabel(this, "lblEnviro");
    lblLbrTotal = amountLabel(this, "lblLbrTotal");
    lblProcTotal = amountLabel(this, "lblProcTotal");

    cmdExit = namedButton("cmdExit", "SA&VE");
    // SAVE starts disabled. SSTab1_Click enables it only on the Labor / Notes tab.
    cmdExit->setEnabled(false);
    cmdOops = namedButton("cmdOops", "e&Xit without save");
    cmdDlrItem = namedButton("cmdDlrItem", "&Dealer Items");
    cmdPartSearch = namedButton("cmdPartSearch", "OEM &Parts");
    cmdVKT = namedButton("cmdVKT", "VK&T's");
    cmdReman = namedButton("cmdReman", "&Reman");
    // The lookup buttons appear only on the Miscellaneous tab.
    for (QPushButton* b : {cmdDlrItem, cmdPartSearch, cmdVKT, cmdReman})
        b->hide();
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    // Single shot: each tab change runs Timer1_Timer once.
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &frmJobForm::Timer1_Timer);

    // Pages.
    auto page = [this](const QString& heading) {
        auto* w = new QWidget(SSTab1);
        auto* v = new QVBoxLayout(w);
        v->addWidget(title(w, heading), 0, Qt::AlignHCenter);
        return std::make_pair(w, v);
    };
    {
        auto [w, v] = page("LABOR GUIDE AND GENERAL INFORMATION");
        v->addWidget(lstJobDetail[0], 1);
        v->addWidget(F1Book1[0], 2);
        SSTab1->addTab(w, "R&ecommended");
    }
    {
        auto [w, v] = page("Additional Parts");
        v->addWidget(F1Book1[1], 1);
        SSTab1->addTab(w, "&Additional");
    }
    {
        auto [w, v] = page("Miscellaneous Parts and Services");
        v->addWidget(F1Book1[2], 1);
        v->addWidget(new QLabel("Part Numbers and Descriptions are required fields", w), 0, Qt::AlignHCenter);
        SSTab1->addTab(w, "&Miscellaneous");
    }
    {
        auto [w, v] = page("Calculate Miscellaneous Shop Supplies");
        auto* g = new QGridLayout;
        int r = 0;
        const char* partsNames[] = {"Recommended parts total", "Additional parts total", "Miscellaneous parts total"};
        for (int i = 0; i < 3; ++i, ++r) {
            g->addWidget(new QLabel(partsNames[i], w), r, 0);
            g->addWidget(lblPartsTtl[size_t(i)], r, 1);
        }
        g->addWidget(new QLabel("Parts Grand Total", w), r, 0);
        g->addWidget(lblParts, r++, 1);
        g->addWidget(new QLabel("Percentage Rate", w), r, 0);
        auto* pr = new QHBoxLayout;
        pr->addWidget(txtPartsRate);
        pr->addWidget(new QLabel("%", w));
        g->addLayout(pr, r++, 1);
        g->addWidget(new QLabel("Misc. Charges", w), r, 0);
        g->addWidget(lblMiscParts, r++, 1);
        r = 0;
        g->addWidget(new QLabel("Labor Rate", w), r, 3);
        g->addWidget(txtRate1, r++, 4);
        g->addWidget(new QLabel("Service Time", w), r, 3);
        auto* hr = new QHBoxLayout;
        hr->addWidget(txtHours1);
        hr->addWidget(new QLabel("Hours", w));
        g->addLayout(hr, r++, 4);
        g->addWidget(new QLabel("Labor Total", w), r, 3);
        g->addWidget(lblLaborTtl, r++, 4);
        g->addWidget(new QLabel("Percentage Rate", w), r, 3);
        auto* lr = new QHBoxLayout;
        lr->addWidget(txtLaborRate);
        lr->addWidget(new QLabel("%", w));
        g->addLayout(lr, r++, 4);
        g->addWidget(new QLabel("Misc. Charges", w), r, 3);
        g->addWidget(lblMiscLabor, r++, 4);
        g->setColumnMinimumWidth(2, 30);
        g->addWidget(new QLabel("Total Shop Supply Charges", w), 7, 0);
        g->addWidget(txtTtlSupply, 7, 1);
        g->addWidget(cmdCopy, 7, 3, 1, 2);
        g->addWidget(new QLabel("Environmental Charge", w), 8, 0);
        g->addWidget(txtEnviron, 8, 1);
        v->addLayout(g);
        v->addWidget(title(w, "LABOR GUIDE AND GENERAL INFORMATION"), 0, Qt::AlignHCenter);
        v->addWidget(lstJobDetail[1], 1);
        SSTab1->addTab(w, "&Shop Supplies");
    }
    {
        auto [w, v] = page("LABOR GUIDE AND GENERAL INFORMATION");
        v->addWidget(lstJobDetail[2], 1);
        auto* g = new QGridLayout;
        g->addWidget(new QLabel("Hours", w), 0, 0);
        g->addWidget(txtHours2, 0, 1);
        g->addWidget(new QLabel("Labor Rate", w), 1, 0);
        g->addWidget(txtRate2, 1, 1);
        g->addWidget(new QLabel("Notes", w), 2, 0, Qt::AlignTop);
        g->addWidget(txtInst, 2, 1, 4, 1);
        g->addWidget(new QLabel(" Parts Total", w), 0, 3);
        g->addWidget(lblGrand, 0, 4);
        g->addWidget(new QLabel("Environmental/Supplies", w), 1, 3);
        g->addWidget(lblEnviro, 1, 4);
        g->addWidget(new QLabel("Labor Total", w), 2, 3);
        g->addWidget(lblLbrTotal, 2, 4);
        g->addWidget(new QLabel("Procedure Total", w), 3, 3);
        g->addWidget(lblProcTotal, 3, 4);
        g->setColumnStretch(1, 1);
        v->addLayout(g, 1);
        SSTab1->addTab(w, "&Labor / Notes");
    }

    auto* header = new QHBoxLayout;
    for (QLabel* l : {lblBrand, lblModel, lblSN, lblCode, lblJobOp})
        header->addWidget(l);
    header->addStretch();
    header->addWidget(imgTruckInfo);
    auto* main = new QVBoxLayout(this);
    main->addLayout(header);
    main->addWidget(SSTab1, 1);
    main->addLayout(buttonRow({cmdExit, cmdOops, cmdDlrItem, cmdPartSearch, cmdVKT, cmdReman}));

    // Rates, hours and percentages take digits and one decimal point.
    for (QLineEdit* box : {txtRate1, txtRate2, txtHours1, txtHours2, txtPartsRate, txtLaborRate})
        JobBoxes::takeDecimalKeys(box);
    for (QLineEdit* box : {txtEnviron, txtHours1, txtHours2, txtRate1, txtRate2, txtPartsRate, txtLaborRate})
        Xwdeclr::SelectTextOnEntry(box);

    wireCharges();
    connect(SSTab1, &QTabWidget::currentChanged, this, &frmJobForm::SSTab1_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmJobForm::cmdExit_Click);
    connect(cmdOops, &QPushButton::clicked, this, &frmJobForm::cmdOops_Click);
    watchBoxes();
    // From here on, picked parts for the job form come to this window. The destructor unregisters
    // it.
    PartHandOff::registerReceiver(PartHandOff::JobForm, this);
}

frmJobForm::~frmJobForm()
{
    PartHandOff::unregisterReceiver(PartHandOff::JobForm, this);
}

void frmJobForm::Form_Load()
{
    // Holds the job that the job list made current before it opened this window.
    m_job.takeCurrent();
    Xwdeclr::PlaceChildForm(this, false);
    lblBrand->setText(Xwdeclr::ProposalBrand);
    lblModel->setText(Xwdeclr::ProposalModel);
    lblCode->setText(Xwdeclr::CurrentJobCode);
    try {
        // The area of the job's own code (its operation letter), not of whichever list was last shown.
        const db::RecordSet area = ServiceCatalog::Area(Xwdeclr::DbConnection(), Xwdeclr::CurrentJobCode.mid(4, 1));
        // When no area is found, the caption is just "  -  Details".
        lblJobOp->setText((area.isEmpty() ? QString() : area.value(0, db::jobarea::DESCRIPTION).toString()) + "  -  Details");
        FillDetailList();
        if (Xwdeclr::TruckSerial != Xwdeclr::QuickProposalMarker)
            lblSN->setText("s/n " + Xwdeclr::TruckSerial);
        else
            imgTruckInfo->hide();
        // Each preset also fills the grid and overlays the job's stored quantities and prices.
        for (int g = 0; g < 3; ++g)
            PresetPartsGrid(g);
        // The first cell of the opening tab is focused 50 ms later, once the window is shown.
        Timer1->start(50);
        GetJobHours();
    } catch (const db::DbError& e) {
        forms::showDbError(e);
    }
    // With no readable job, both charges show as zero.
    const ServiceJob* job = m_job.read();
    txtEnviron->setText(XwFormat::number(job ? job->EnviroCharge : 0, "###.00"));
    txtTtlSupply->setText(XwFormat::number(job ? job->MiscSupply : 0, "###.00"));
    // The charges the job already holds count in its totals from the start.
    showEnviroSupplies(ChargePattern);
    CalcProcedureTotal();
}

void frmJobForm::FillDetailList()
{
    // The same detail lines go to the lists on the Recommended, Shop Supplies and Labor / Notes
    // pages.
    const QStringList lines = JobStore::DetailLines(Xwdeclr::DbConnection(), Xwdeclr::CurrentJobCode);
    for (QListWidget* list : lstJobDetail) {
        list->clear();
        list->addItems(lines);
    }
}

void frmJobForm::PresetPartsGrid(int grid)
{
    platform::SheetView* view = F1Book1[size_t(grid)];
    platform::Sheet& sheet = view->sheet();
    Xwdeclr::InitSpreadLook(view);
    platform::Sheet::Batch batch(sheet);
    sheet.setRowCount(0);
    // The miscellaneous grid has 5 columns with its total column locked. The catalogue grids have
    // 7 columns, of which only 5 and 6 (quantity and price) stay editable.
    if (grid == Miscellaneous) {
        sheet.setColumnCount(5);
        Xwdeclr::SetPartsGridHeader(sheet);
        const double widths[] = {24.625, 24.375, 4.625, 9.0, 10.75};
        for (int c = 0; c < 5; ++c)
            sheet.setColumnWidth(c + 1, widths[c]);
        sheet.setColumnLocked(5, true);
    } else {
        sheet.setColumnCount(7);
        Xwdeclr::SetKitGridHeader(sheet);
        sheet.setHeadingFont("Arial", 8);
        const double widths[] = {20.5, 17.375, 14.75, 3.125, 3.375, 7.125, 6.875};
        for (int c = 0; c < 7; ++c)
            sheet.setColumnWidth(c + 1, widths[c]);
        for (int c : {1, 2, 3, 4, 7})
            sheet.setColumnLocked(c, true);
    }
    // The description gives way, the prices stay in view.
    view->setStretchColumn(2);
    FillPartsGrid(grid);
}

void frmJobForm::PreFormatF1grid(int grid, int rows)
{
    platform::Sheet& sheet = F1Book1[size_t(grid)]->sheet();
    platform::Sheet::Batch batch(sheet);
    sheet.setRowCount(rows);
    const bool misc = grid == Miscellaneous;
    // Quantity is column 3 (C) on the miscellaneous grid and column 5 (E) otherwise. Price and
    // total follow it.
    const int qty = misc ? 3 : 5;
    const QString q = misc ? "C" : "E";
    const QString p = misc ? "D" : "F";
    // Quantities show no decimals, price and total two.
    sheet.setFormat({{1, qty}, {rows, qty}}, platform::SheetNumberFormat::number(0));
    sheet.setFormat({{1, qty + 1}, {rows, qty + 2}}, platform::SheetNumberFormat::number(2));
    for (int r = 1; r <= rows; ++r) {
        if (misc) {
            // Miscellaneous rows start with quantity 0 and price 0.00. Catalogue rows get their
            // values from the recordset.
            sheet.setText(r, qty, "0");
            sheet.setText(r, qty + 1, XwFormat::number(0, "####.00"));
        }
        // arg(q, p) fills %1 and %2, then arg(r) fills %3. Example: row 4 gives "C4 * D4" on the
        // miscellaneous grid and "E4 * F4" otherwise.
        sheet.setFormula(r, qty + 2, QStringLiteral("%1%3 * %2%3").arg(q, p).arg(r));
    }
}

void frmJobForm::FillPartsGrid(int grid)
{
    // The miscellaneous grid has no catalogue rows. Its rows come from the job in
    // ReloadMiscPartsPriceData.
    if (grid != Miscellaneous) {
        const QSqlDatabase conn = Xwdeclr::DbConnection();
        const auto list = grid == Recommended ? JobStore::Catalogue::Recommended : JobStore::Catalogue::Additional;
        const int count = JobStore::CataloguePartCount(conn, list, Xwdeclr::CurrentJobCode);
        platform::SheetView* view = F1Book1[size_t(grid)];
        // A catalogue list with no parts hides its grid, and Timer1_Timer then does not focus it.
        if (count > 0) {
            PreFormatF1grid(grid, count);
            db::RecordSet rs = JobStore::CatalogueParts(conn, list, Xwdeclr::CurrentJobCode);
            // Part numbers stay exactly as the catalogue writes them: the job finds its parts by them.
            Xwdeclr::FillBookFromRecordset(view->sheet(), rs, "N", 6);
            // Markup is applied to the price column.
            Xwdeclr::ApplyMarkupToColumn(view->sheet(), 6);
            view->show();
        } else {
            view->hide();
        }
    }
    // Where the job already holds a part, its quantity and price replace the catalogue's.
    if (grid == Recommended)
        ReloadRecPartsPriceData();
    else if (grid == Additional)
        ReloadAddPartsPriceData();
    else
        ReloadMiscPartsPriceData();
}

void frmJobForm::reloadPrices(int grid)
{
    platform::Sheet& sheet = F1Book1[size_t(grid)]->sheet();
    const ServiceJob* held = m_job.read();
    // Without a readable job the catalogue values stay.
    if (!held)
        return;
    const ServiceJob& job = *held;
    platform::Sheet::Batch batch(sheet);
    for (int r = 1; r <= sheet.rowCount(); ++r) {
        const QString partNo = sheet.text(r, 1).trimmed();
        const int i = grid == Recommended ? job.FindRecPN(partNo) : job.FindAddPN(partNo);
        // A find result of 0 means the job lacks that part. Such rows, and rows without a part
        // number, keep their catalogue values.
        if (partNo.isEmpty() || i == 0)
            continue;
        const double qty = grid == Recommended ? job.RecPNQty(i) : job.AddPNQty(i);
        const double price = grid == Recommended ? job.RecPNPrice(i) : job.AddPNPrice(i);
        sheet.setText(r, 5, QString::number(qty));
        sheet.setText(r, 6, XwFormat::number(price, "#,###.00"));
    }
    // Recalculates so the Total formulas take the new quantities and prices.
    sheet.recalculate();
}

void frmJobForm::ReloadRecPartsPriceData()
{
    reloadPrices(Recommended);
}

void frmJobForm::ReloadAddPartsPriceData()
{
    reloadPrices(Additional);
}

void frmJobForm::ReloadMiscPartsPriceData()
{
    platform::Sheet& sheet = F1Book1[Miscellaneous]->sheet();
    platform::Sheet::Batch batch(sheet);
    // Every row is prepared alike, also below the twentieth: a job with more parts keeps their totals.
    const ServiceJob* job = m_job.read();
    // Example: a job with 7 miscellaneous items gets 27 rows.
    PreFormatF1grid(Miscellaneous, (job ? job->MiscItemCount() : 0) + kMiscFreeRows);
    showMiscParts(sheet);
    sheet.recalculate();
}

void frmJobForm::gridChanged(int grid)
{
    platform::Sheet& sheet = F1Book1[size_t(grid)]->sheet();
    // The total label is compared as text, so the grand total is only recomputed when a shown
    // figure changes.
    XwSupprt::MarkBadPartsCells(sheet, grid);
    const QString text = XwFormat::number(XwSupprt::GridTotal(sheet, grid), TotalPattern);
    if (lblPartsTtl[size_t(grid)]->text() != text) {
        lblPartsTtl[size_t(grid)]->setText(text);
        partsTotalsChanged();
    }
}

void frmJobForm::partsTotalsChanged()
{
    // The grand total is the sum of the three grid total labels.
    showPartsTotal(JobCalculator::sum(amount(lblPartsTtl[0]), amount(lblPartsTtl[1]), amount(lblPartsTtl[2])));
}

void frmJobForm::GetJobHours()
{
    const std::optional<double> guide = JobStore::GuideHours(Xwdeclr::DbConnection(), Xwdeclr::CurrentJobCode);
    // Without a guide time the hours boxes start empty, unless the job was saved before.
    m_hasGuide = guide.has_value();
    m_guideHours = guide.value_or(0);
    const ServiceJob* job = m_job.read();
    QString hours = m_hasGuide ? QString::number(m_guideHours) : QString();
    double rate = Xwdeclr::ZoneLaborRate;
    // A job saved before comes back with its own hours, rate and notes.
    if (job && savedBefore(*job)) {
        hours = QString::number(job->ServTime);
        rate = job->ServRate;
        txtInst->setPlainText(job->ServiceNotes);
    }
    txtHours1->setText(hours);
    txtHours2->setText(hours);
    txtRate1->setText(XwFormat::number(rate, "###.00"));
    txtRate2->setText(txtRate1->text());
    // Both labour pages start from the same hours and rate.
    lblLaborTtl->setText(XwFormat::number(JobCalculator::laborTotal(amount(txtRate1), amount(txtHours1)), ChargePattern));
}

// The environmental charge reaches the job as soon as its box is left.
void frmJobForm::keepEnvironCharge(double charge)
{
    // If the job cannot be written, the charge is not kept.
    if (ServiceJob* job = m_job.write())
        job->EnviroCharge = charge;
}

// Add to Job also brings the parts total of the Shop Supplies tab to the Labor / Notes tab.
void frmJobForm::suppliesAdded()
{
    lblGrand->setText(lblParts->text());
}

void frmJobForm::SSTab1_Click()
{
    // Every tab change hides the lookups and disables SAVE. Only Miscellaneous shows the lookups,
    // and only Labor / Notes enables SAVE.
    for (QPushButton* b : {cmdDlrItem, cmdPartSearch, cmdVKT, cmdReman})
        b->hide();
    cmdExit->setEnabled(false);
    if (SSTab1->currentIndex() == Miscellaneous) {
        // A lookup this installation does not have cannot be pressed.
        using XwWindows::Window;
        const std::pair<QPushButton*, Window> lookups[] = {{cmdDlrItem, Window::frmLineItem},
                                                           {cmdPartSearch, Window::frmOEMparts},
                                                           {cmdVKT, Window::frmVKT},
                                                           {cmdReman, Window::frmReman}};
        for (const auto& [button, window] : lookups) {
            // A lookup whose window is not registered is shown but disabled.
            button->setEnabled(XwWindows::isRegistered(window));
            button->show();
        }
    }
    else if (SSTab1->currentIndex() == LaborNotes)
        cmdExit->setEnabled(true);
    // The page work waits 100 ms, until the new page is shown.
    Timer1->start(100);
}

void frmJobForm::Timer1_Timer()
{
    Timer1->stop();
    const int tab = SSTab1->currentIndex();
    // Tabs 0-2 are the grids, indexed by tab. Miscellaneous focuses the part-number column, the
    // catalogue grids focus quantity.
    if (tab <= Miscellaneous) {
        platform::SheetView* view = F1Book1[size_t(tab)];
        const int col = tab == Miscellaneous ? 1 : 5;
        if (view->isVisible() && view->isEnabled()) {
            view->setActiveCell(1, col);
            // Focus is taken only while this window is in front.
            if (inFront())
                view->setFocus();
        }
    } else if (tab == ShopSupplies) {
        // Refreshes the environmental and supplies figures each time this tab shows.
        showEnviroSupplies(ChargePattern);
        if (inFront())
            txtPartsRate->setFocus();
        update();
    } else {
        laborTabShown();
    }
}

void frmJobForm::SaveRecParts(ServiceJob& job)
{
    // RestartPartLists is called only here, before the recommended grid is read. cmdExit_Click
    // reads the grids in the order Recommended, Additional, Miscellaneous.
    job.RestartPartLists(-1);
    XwSupprt::ReadPartsGrid(job, *F1Book1[Recommended], XwSupprt::Recommended);
}

void frmJobForm::SaveAddParts(ServiceJob& job)
{
    XwSupprt::ReadPartsGrid(job, *F1Book1[Additional], XwSupprt::Additional);
}

void frmJobForm::SaveMiscParts(ServiceJob& job)
{
    XwSupprt::ReadPartsGrid(job, *F1Book1[Miscellaneous], XwSupprt::Miscellaneous);
}

void frmJobForm::SaveJobHours(const QString& jobCode)
{
    // A job opened again starts from its own hours, but the guide is what they are measured
    // against: hours below it are asked about on every SAVE.
    const double hours = amount(txtHours2);
    // Hours equal to the guide store nothing. Hours above it are stored without asking. Example:
    // guide 2.5 and 2 typed asks first, 3 typed is stored at once. With no guide (0), any positive
    // hours are stored.
    if (hours == m_guideHours)
        return;
    if (m_guideHours > hours) {
        const QString was = QString::number(m_guideHours);
        const QString now = QString::number(hours);
        const auto answer = platform::msgBox("You changed the labor time from " + was + " Hours\nto " + now
                                                 + " hours.  Do you want to make\n" + now + " hours a permanent change?",
                                             platform::Buttons::YesNo, platform::Icon::Information, {}, 1);
        if (answer != platform::Answer::Yes)
            return;
    }
    JobStore::StoreGuideHours(Xwdeclr::DbConnection(), jobCode, hours);
    m_guideHours = hours;
}

void frmJobForm::AddLaborToProposedJob(ServiceJob& job)
{
    writeLabor(job);
    // The environmental charge comes from its box at SAVE.
    job.EnviroCharge = amount(txtEnviron);
}

bool frmJobForm::cmdExit_Click()
{
    bool ok = true;
    // An empty box passes this test and then counts as zero hours. Non-numeric text fails it. Zero
    // hours are accepted only as a parts-only order.
    const bool hoursTyped = txtHours2->text().trimmed().isEmpty() || JobBoxes::holdsNumber(txtHours2);
    if (!hoursTyped || (amount(txtHours2) == 0
                        && platform::msgBox("Is this a PARTS ONLY order?", platform::Buttons::YesNo,
                                            platform::Icon::Information, {}, 1)
                               != platform::Answer::Yes)) {
        platform::msgBox("Service Hours is a required data field");
        txtHours2->setFocus();
        ok = false;
    }
    // Both checks run, so missing hours and a missing rate are reported together.
    if (!JobBoxes::holdsNumber(txtRate2)) {
        platform::msgBox("Service Rate is a required data field");
        txtRate2->setFocus();
        ok = false;
    }
    if (!ok)
        return false;

    // Every grid is read whole before the job changes: a cell the job cannot take stops SAVE.
    for (int grid : {Recommended, Additional, Miscellaneous}) {
        try {
            XwSupprt::CheckPartsGrid(*F1Book1[size_t(grid)], grid);
        } catch (const XwSupprt::BadPartsCell& bad) {
            // Tab index equals grid index. Timer1_Timer is run at once to focus the grid before
            // the bad cell is shown.
            SSTab1->setCurrentIndex(grid);
            Timer1_Timer();
            XwSupprt::ShowBadPartsCell(*F1Book1[size_t(grid)], kGridNames[grid], bad);
            return false;
        }
    }
    // If the job cannot be written, SAVE does nothing and the window stays open.
    ServiceJob* job = m_job.write();
    if (!job)
        return false;
    SaveRecParts(*job);
    SaveAddParts(*job);
    SaveMiscParts(*job);
    // A database failure on the guide hours does not stop the save.
    try {
        SaveJobHours(job->JobCode);
    } catch (const db::DbError& e) {
        // The guide stays as it was; the job keeps what the user entered.
        forms::showDbError(e);
    }
    AddLaborToProposedJob(*job);
    closeWindow();
    return true;
}

void frmJobForm::cmdOops_Click()
{
    // Leaving without saving gives up the job only when givenUpOnExit says so. The window closes
    // either way.
    if (givenUpOnExit())
        giveUpJob();
    closeWindow();
}

int frmJobForm::FindEndOfList()
{
    // Picked parts go to the miscellaneous grid.
    return JobPicks::findEndOfList(F1Book1[Miscellaneous], 2);
}

int frmJobForm::RowCount() const
{
    return F1Book1[Miscellaneous]->sheet().rowCount();
}

void frmJobForm::AddItem2CustomList()
{
    // The picked part is written at the end of the list, then handled as a typed entry.
    JobPicks::writePickedPart(F1Book1[Miscellaneous]->sheet(), FindEndOfList());
    partsEntered();
}

void frmJobForm::Recalculate()
{
    F1Book1[Miscellaneous]->sheet().recalculate();
}

void frmJobForm::escapePressed()
{
    // Escape works as "exit without save" only while that button is enabled.
    if (cmdOops->isEnabled())
        cmdOops_Click();
}
