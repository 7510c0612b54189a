#include "frmJobForm.h"

#include "JobBoxes.h"
#include "JobCalculator.h"
#include "JobPicks.h"
#include "PartsGrids.h"
#include "ProposalJobs.h"
#include "ServiceJob.h"
#include "XwFormat.h"
#include "XwSupprt.h"
#include "XwWindows.h"
#include "Xwdeclr.h"
#include "db/DbError.h"
#include "db/ServLaborTable.h"
#include "db/Sql.h"
#include "db/XwFouTable.h"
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

namespace sl = db::servlabor;
using JobBoxes::amount;

namespace {

constexpr int kMiscFreeRows = 20;

const char* const kTotalPattern = "##,##0.00";
const char* const kLaborPattern = "##,###.00";

// The captions of the parts tabs, naming a grid in messages.
const char* const kGridNames[] = {"Recommended", "Additional", "Miscellaneous"};

// A job that SAVE has written once: opening it again starts from what it holds.
bool hasBeenSaved(const ServiceJob& job)
{
    return job.ServRate != 0 || job.ServTime != 0 || !job.ServiceNotes.isEmpty() || job.RecItemCount() > 0
           || job.AddItemCount() > 0 || job.MiscItemCount() > 0;
}

QLabel* amountLabel(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(90);
    return l;
}

QLineEdit* amountBox(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(110);
    return e;
}

QLabel* title(QWidget* parent, const QString& text)
{
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

frmJobForm::frmJobForm(QWidget* parent) : XwChildWindow("frmJobForm", " Job Form ", parent)
{
    auto label = [this](const char* name) {
        auto* l = title(this, QString());
        l->setObjectName(name);
        return l;
    };
    lblBrand = label("lblBrand");
    lblModel = label("lblModel");
    lblSN = label("lblSN");
    lblCode = label("lblCode");
    lblJobOp = label("lblJobOp");
    imgTruckInfo = new QLabel(this);
    imgTruckInfo->setObjectName("imgTruckInfo");
    imgTruckInfo->setPixmap(QPixmap(":/images/truck.svg").scaledToHeight(40, Qt::SmoothTransformation));
    imgTruckInfo->installEventFilter(this);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName("SSTab1");
    for (int i = 0; i < 3; ++i) {
        lstJobDetail[size_t(i)] = new QListWidget(this);
        lstJobDetail[size_t(i)]->setObjectName(QStringLiteral("lstJobDetail_%1").arg(i));
        F1Book1[size_t(i)] = new platform::SheetView(nullptr, this);
        F1Book1[size_t(i)]->setObjectName(QStringLiteral("F1Book1_%1").arg(i));
        lblPartsTtl[size_t(i)] = amountLabel(this, "");
        lblPartsTtl[size_t(i)]->setObjectName(QStringLiteral("lblPartsTtl_%1").arg(i));
        const int grid = i;
        connect(&F1Book1[size_t(i)]->sheet(), &platform::Sheet::changed, this, [this, grid] { gridChanged(grid); });
    }
    lblParts = amountLabel(this, "lblParts");
    txtPartsRate = amountBox(this, "txtPartsRate");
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
    cmdExit->setEnabled(false);
    cmdOops = namedButton("cmdOops", "e&Xit without save");
    cmdDlrItem = namedButton("cmdDlrItem", "&Dealer Items");
    cmdPartSearch = namedButton("cmdPartSearch", "OEM &Parts");
    cmdVKT = namedButton("cmdVKT", "VK&T's");
    cmdReman = namedButton("cmdReman", "&Reman");
    for (QPushButton* b : {cmdDlrItem, cmdPartSearch, cmdVKT, cmdReman})
        b->hide();
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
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

    connect(txtRate1, &QLineEdit::textEdited, this, [this](const QString& t) {
        txtRate2->setText(t);
        CalcLaborPercentage();
    });
    connect(txtHours1, &QLineEdit::textEdited, this, [this](const QString& t) {
        txtHours2->setText(t);
        CalcLaborPercentage();
    });
    connect(txtLaborRate, &QLineEdit::textEdited, this, &frmJobForm::CalcLaborPercentage);
    connect(txtPartsRate, &QLineEdit::textEdited, this, &frmJobForm::CalcPartsPercentage);
    connect(txtRate2, &QLineEdit::textEdited, this, [this](const QString& t) {
        txtRate1->setText(t);
        CalcProcedureTotal();
    });
    connect(txtHours2, &QLineEdit::textEdited, this, [this](const QString& t) {
        txtHours1->setText(t);
        CalcProcedureTotal();
    });
    connect(txtEnviron, &QLineEdit::editingFinished, this, &frmJobForm::txtEnviron_LostFocus);
    connect(cmdCopy, &QPushButton::clicked, this, &frmJobForm::cmdCopy_Click);
    connect(SSTab1, &QTabWidget::currentChanged, this, &frmJobForm::SSTab1_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmJobForm::cmdExit_Click);
    connect(cmdOops, &QPushButton::clicked, this, &frmJobForm::cmdOops_Click);
    connect(cmdDlrItem, &QPushButton::clicked, this, &frmJobForm::cmdDlrItem_Click);
    connect(cmdPartSearch, &QPushButton::clicked, this, &frmJobForm::cmdPartSearch_Click);
    connect(cmdVKT, &QPushButton::clicked, this, &frmJobForm::cmdVKT_Click);
    connect(cmdReman, &QPushButton::clicked, this, &frmJobForm::cmdReman_Click);
    watchBoxes();
    PartHandOff::registerReceiver(PartHandOff::JobForm, this);
}

frmJobForm::~frmJobForm()
{
    PartHandOff::unregisterReceiver(PartHandOff::JobForm, this);
}

void frmJobForm::Form_Load()
{
    Xwdeclr::PlaceChildForm(this, false);
    lblBrand->setText(Xwdeclr::ProposalBrand);
    lblModel->setText(Xwdeclr::ProposalModel);
    lblJobOp->setText(Xwdeclr::JobAreaTitle + "  -  Details");
    lblCode->setText(Xwdeclr::CurrentJobCode);
    try {
        FillDetailList();
        if (Xwdeclr::TruckSerial != Xwdeclr::QuickProposalMarker)
            lblSN->setText("s/n " + Xwdeclr::TruckSerial);
        else
            imgTruckInfo->hide();
        for (int g = 0; g < 3; ++g)
            PresetPartsGrid(g);
        Timer1->start(50);
        GetJobHours();
    } catch (const db::DbError& e) {
        platform::msgBox(e.text());
    }
    const ServiceJob& job = Xwdeclr::CurrentJob();
    txtEnviron->setText(XwFormat::number(job.EnviroCharge, "###.00"));
    txtTtlSupply->setText(XwFormat::number(job.MiscSupply, "###.00"));
    // The charges the job already holds count in its totals from the start.
    lblEnviro->setText(XwFormat::number(JobCalculator::sum(amount(txtTtlSupply), amount(txtEnviron)), kLaborPattern));
    CalcProcedureTotal();
}

void frmJobForm::FillDetailList()
{
    const QSqlDatabase conn = Xwdeclr::DbConnection();
    const db::RecordSet rs = db::select(
        conn, db::sqlText(conn, "SELECT {Description} FROM {XwFOU} WHERE {Job Code} = ?"), {Xwdeclr::CurrentJobCode});
    for (QListWidget* list : lstJobDetail) {
        list->clear();
        for (int r = 0; r < rs.rowCount(); ++r)
            list->addItem(rs.value(r, db::xwfou::Description).toString());
    }
}

void frmJobForm::PresetPartsGrid(int grid)
{
    platform::SheetView* view = F1Book1[size_t(grid)];
    platform::Sheet& sheet = view->sheet();
    Xwdeclr::InitSpreadLook(view);
    platform::Sheet::Batch batch(sheet);
    sheet.setRowCount(0);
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
    FillPartsGrid(grid);
}

void frmJobForm::PreFormatF1grid(int grid, int rows)
{
    platform::Sheet& sheet = F1Book1[size_t(grid)]->sheet();
    platform::Sheet::Batch batch(sheet);
    sheet.setRowCount(rows);
    const bool misc = grid == Miscellaneous;
    const int qty = misc ? 3 : 5;
    const QString q = misc ? "C" : "E";
    const QString p = misc ? "D" : "F";
    sheet.setFormat({{1, qty}, {rows, qty}}, platform::SheetNumberFormat::number(0));
    sheet.setFormat({{1, qty + 1}, {rows, qty + 2}}, platform::SheetNumberFormat::number(2));
    for (int r = 1; r <= rows; ++r) {
        if (misc) {
            sheet.setText(r, qty, "0");
            sheet.setText(r, qty + 1, XwFormat::number(0, "####.00"));
        }
        sheet.setFormula(r, qty + 2, QStringLiteral("%1%3 * %2%3").arg(q, p).arg(r));
    }
}

void frmJobForm::FillPartsGrid(int grid)
{
    if (grid != Miscellaneous) {
        const QSqlDatabase conn = Xwdeclr::DbConnection();
        const QString table = grid == Recommended ? "XwTWO" : "XwTHR";
        const QVariantList code{Xwdeclr::CurrentJobCode};
        const int count =
            db::scalar(conn, db::sqlText(conn, "SELECT COUNT(*) FROM {" + table + "} WHERE {Job Code} = ?"), code).toInt();
        platform::SheetView* view = F1Book1[size_t(grid)];
        if (count > 0) {
            PreFormatF1grid(grid, count);
            db::RecordSet rs = db::select(
                conn, db::sqlText(conn, "SELECT {PART #}, {PART DESCRIPTION}, {Comments}, {xw qty}, {Dealer Qty}, "
                                        "{Consumer List} FROM {" + table + "} WHERE {Job Code} = ? ORDER BY {PART DESCRIPTION}"),
                code);
            // Part numbers stay exactly as the catalogue writes them: the job finds its parts by them.
            Xwdeclr::FillBookFromRecordset(view->sheet(), rs, "N", 6);
            Xwdeclr::ApplyMarkupToColumn(view->sheet(), 6);
            view->show();
        } else {
            view->hide();
        }
    }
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
    const ServiceJob& job = Xwdeclr::CurrentJob();
    platform::Sheet::Batch batch(sheet);
    for (int r = 1; r <= sheet.rowCount(); ++r) {
        const QString partNo = sheet.text(r, 1).trimmed();
        const int i = grid == Recommended ? job.FindRecPN(partNo) : job.FindAddPN(partNo);
        if (partNo.isEmpty() || i == 0)
            continue;
        const double qty = grid == Recommended ? job.RecPNQty(i) : job.AddPNQty(i);
        const double price = grid == Recommended ? job.RecPNPrice(i) : job.AddPNPrice(i);
        sheet.setText(r, 5, QString::number(qty));
        sheet.setText(r, 6, XwFormat::number(price, "#,###.00"));
    }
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
    const ServiceJob& job = Xwdeclr::CurrentJob();
    platform::Sheet& sheet = F1Book1[Miscellaneous]->sheet();
    platform::Sheet::Batch batch(sheet);
    // Every row is prepared alike, also below the twentieth: a job with more parts keeps their totals.
    PreFormatF1grid(Miscellaneous, job.MiscItemCount() + kMiscFreeRows);
    for (int i = 1; i <= job.MiscItemCount(); ++i) {
        sheet.setText(i, 1, job.MiscPNcode(i));
        sheet.setText(i, 2, job.MiscPNDesc(i));
        sheet.setText(i, 3, XwFormat::number(job.MiscPNQty(i), "##0.#"));
        sheet.setText(i, 4, XwFormat::number(job.MiscPNPrice(i), "#,###.00"));
    }
    sheet.recalculate();
}

void frmJobForm::gridChanged(int grid)
{
    const platform::Sheet& sheet = F1Book1[size_t(grid)]->sheet();
    const QString text = XwFormat::number(XwSupprt::GridTotal(sheet, sheet.columnCount()), kTotalPattern);
    if (lblPartsTtl[size_t(grid)]->text() != text) {
        lblPartsTtl[size_t(grid)]->setText(text);
        partsTotalsChanged();
    }
}

void frmJobForm::partsTotalsChanged()
{
    const double sum = JobCalculator::sum(amount(lblPartsTtl[0]), amount(lblPartsTtl[1]), amount(lblPartsTtl[2]));
    lblParts->setText(XwFormat::number(sum, kTotalPattern));
    lblGrand->setText(lblParts->text());
}

void frmJobForm::GetJobHours()
{
    const QSqlDatabase conn = Xwdeclr::DbConnection();
    const db::RecordSet rs = db::select(
        conn, db::sqlText(conn, "SELECT {LaborHours} FROM {ServLabor} WHERE {JobCode} = ?"), {Xwdeclr::CurrentJobCode});
    m_hasGuide = !rs.isEmpty();
    m_guideHours = m_hasGuide ? rs.value(0, sl::LaborHours).toDouble() : 0;
    const ServiceJob& job = Xwdeclr::CurrentJob();
    QString hours = m_hasGuide ? QString::number(m_guideHours) : QString();
    double rate = Xwdeclr::ZoneLaborRate;
    // A job saved before comes back with its own hours, rate and notes.
    if (hasBeenSaved(job)) {
        hours = QString::number(job.ServTime);
        rate = job.ServRate;
        txtInst->setPlainText(job.ServiceNotes);
    }
    txtHours1->setText(hours);
    txtHours2->setText(hours);
    txtRate1->setText(XwFormat::number(rate, "###.00"));
    txtRate2->setText(txtRate1->text());
    lblLaborTtl->setText(XwFormat::number(JobCalculator::laborTotal(amount(txtRate1), amount(txtHours1)), kLaborPattern));
}

void frmJobForm::CalcLaborPercentage()
{
    using namespace JobCalculator;
    lblLaborTtl->setText(XwFormat::number(laborTotal(amount(txtRate1), amount(txtHours1)), kLaborPattern));
    lblMiscLabor->setText(XwFormat::number(percentOf(amount(lblLaborTtl), amount(txtLaborRate)), kLaborPattern));
    txtTtlSupply->setText(XwFormat::number(sum(amount(lblMiscLabor), amount(lblMiscParts)), kLaborPattern));
}

void frmJobForm::CalcPartsPercentage()
{
    using namespace JobCalculator;
    lblMiscParts->setText(XwFormat::number(percentOf(amount(lblParts), amount(txtPartsRate)), kLaborPattern));
    txtTtlSupply->setText(XwFormat::number(sum(amount(lblMiscLabor), amount(lblMiscParts)), kLaborPattern));
}

void frmJobForm::CalcProcedureTotal()
{
    using namespace JobCalculator;
    lblLbrTotal->setText(XwFormat::number(laborTotal(amount(txtRate2), amount(txtHours2)), kTotalPattern));
    lblProcTotal->setText(XwFormat::number(sum(amount(lblLbrTotal), amount(lblGrand), amount(lblEnviro)), kTotalPattern));
}

void frmJobForm::txtEnviron_LostFocus()
{
    const double charge = JobCalculator::enteredCharge(amount(txtEnviron));
    txtEnviron->setText(XwFormat::number(charge, "###.00"));
    Xwdeclr::CurrentJob().EnviroCharge = charge;
}

void frmJobForm::cmdCopy_Click()
{
    ServiceJob& job = Xwdeclr::CurrentJob();
    lblEnviro->setText(XwFormat::number(JobCalculator::sum(amount(txtTtlSupply), job.EnviroCharge), kTotalPattern));
    job.MiscSupply = amount(txtTtlSupply);
    lblGrand->setText(lblParts->text());
    SSTab1->setCurrentIndex(LaborNotes);
    Timer1->start(100);
}

void frmJobForm::SSTab1_Click()
{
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
            button->setEnabled(XwWindows::isRegistered(window));
            button->show();
        }
    }
    else if (SSTab1->currentIndex() == LaborNotes)
        cmdExit->setEnabled(true);
    Timer1->start(100);
}

void frmJobForm::Timer1_Timer()
{
    Timer1->stop();
    const int tab = SSTab1->currentIndex();
    if (tab <= Miscellaneous) {
        platform::SheetView* view = F1Book1[size_t(tab)];
        const int col = tab == Miscellaneous ? 1 : 5;
        if (view->isVisible() && view->isEnabled()) {
            view->setActiveCell(1, col);
            view->setFocus();
        }
    } else if (tab == ShopSupplies) {
        lblEnviro->setText(XwFormat::number(JobCalculator::sum(amount(txtTtlSupply), amount(txtEnviron)), kLaborPattern));
        txtPartsRate->setFocus();
        update();
    } else {
        txtHours2->setFocus();
        cmdExit->setEnabled(true);
        CalcProcedureTotal();
    }
}

void frmJobForm::SaveRecParts()
{
    Xwdeclr::CurrentJob().RestartPartLists(-1);
    XwSupprt::ReadPartsGrid(*F1Book1[Recommended], XwSupprt::Recommended);
}

void frmJobForm::SaveAddParts()
{
    XwSupprt::ReadPartsGrid(*F1Book1[Additional], XwSupprt::Additional);
}

void frmJobForm::SaveMiscParts()
{
    XwSupprt::ReadPartsGrid(*F1Book1[Miscellaneous], XwSupprt::Miscellaneous);
}

void frmJobForm::SaveJobHours()
{
    // A job opened again starts from its own hours, but the guide is what they are measured
    // against: hours below it are asked about on every SAVE.
    const double hours = amount(txtHours2);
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
    const QSqlDatabase conn = Xwdeclr::DbConnection();
    const QString update = db::sqlText(conn, "UPDATE {ServLabor} SET {LaborHours} = ? WHERE {JobCode} = ?");
    const QVariantList values{hours, Xwdeclr::CurrentJobCode};
    if (db::execAffected(conn, update, values) > 0)
        return;
    try {
        db::insertRows(conn, sl::table, {sl::JobCode, sl::LaborHours}, {{Xwdeclr::CurrentJobCode, hours}});
    } catch (const db::DbError&) {
        // Another workstation added the code's guide meanwhile: this one changes it.
        if (db::execAffected(conn, update, values) == 0)
            throw;
    }
    m_guideHours = hours;
}

void frmJobForm::AddLaborToProposedJob()
{
    ServiceJob& job = Xwdeclr::CurrentJob();
    job.ServRate = amount(txtRate2);
    job.ServTime = amount(txtHours2);
    job.ServiceNotes = txtInst->toPlainText();
    job.MiscSupply = amount(txtTtlSupply);
    job.EnviroCharge = amount(txtEnviron);
}

bool frmJobForm::cmdExit_Click()
{
    bool ok = true;
    const bool hoursTyped = txtHours2->text().trimmed().isEmpty() || JobBoxes::holdsNumber(txtHours2);
    if (!hoursTyped || (amount(txtHours2) == 0
                        && platform::msgBox("Is this a PARTS ONLY order?", platform::Buttons::YesNo,
                                            platform::Icon::Information, {}, 1)
                               != platform::Answer::Yes)) {
        platform::msgBox("Service Hours is a required data field");
        txtHours2->setFocus();
        ok = false;
    }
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
            SSTab1->setCurrentIndex(grid);
            Timer1_Timer();
            XwSupprt::ShowBadPartsCell(*F1Book1[size_t(grid)], kGridNames[grid], bad);
            return false;
        }
    }
    SaveRecParts();
    SaveAddParts();
    SaveMiscParts();
    try {
        SaveJobHours();
    } catch (const db::DbError& e) {
        // The guide stays as it was; the job keeps what the user entered.
        platform::msgBox(e.text());
    }
    AddLaborToProposedJob();
    closeWindow();
    return true;
}

void frmJobForm::cmdOops_Click()
{
    if (!hasBeenSaved(Xwdeclr::CurrentJob()) && amount(lblProcTotal) == 0)
        XwSupprt::GiveUpCurrentJob();
    closeWindow();
}

void frmJobForm::cmdDlrItem_Click()
{
    JobPicks::openLineItems(PartHandOff::JobForm);
}

void frmJobForm::cmdPartSearch_Click()
{
    JobPicks::openLookup(XwWindows::Window::frmOEMparts, PartHandOff::JobForm);
}

void frmJobForm::cmdVKT_Click()
{
    JobPicks::openLookup(XwWindows::Window::frmVKT, PartHandOff::JobForm);
}

void frmJobForm::cmdReman_Click()
{
    JobPicks::openLookup(XwWindows::Window::frmReman, PartHandOff::JobForm);
}

int frmJobForm::FindEndOfList()
{
    return JobPicks::findEndOfList(F1Book1[Miscellaneous], 2);
}

int frmJobForm::RowCount() const
{
    return F1Book1[Miscellaneous]->sheet().rowCount();
}

void frmJobForm::AddItem2CustomList()
{
    JobPicks::writePickedPart(F1Book1[Miscellaneous]->sheet(), FindEndOfList());
}

void frmJobForm::Recalculate()
{
    F1Book1[Miscellaneous]->sheet().recalculate();
}

void frmJobForm::escapePressed()
{
    if (cmdOops->isEnabled())
        cmdOops_Click();
}

bool frmJobForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == imgTruckInfo && event->type() == QEvent::MouseButtonRelease) {
        Xwdeclr::ShowTruckData();
        return true;
    }
    return XwChildWindow::eventFilter(watched, event);
}
