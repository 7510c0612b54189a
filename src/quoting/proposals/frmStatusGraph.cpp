/*
 * Sums the saved proposals per status into a twelve-row table and draws four kinds of bar graph
 * from it. Form_Load reads the status names, builds and fills the table through GetDataValues, and
 * then draws the count graph. Each graph reads its figures back out of the table's text through
 * tableAmount, so the table must be filled first, and the graphs show the rounded figures. The
 * chart comes from a module loaded at construction; without it a label gives the reason, and every
 * chart call is skipped while m_chart is null. The Show Data button's caption is the record of
 * which view is showing.
 */
#include "frmStatusGraph.h"

#include "ProposalIndex.h"
#include "StatusChart.h"
#include "XwFormat.h"
#include "Xwdeclr.h"
#include "db/DbError.h"
#include "db/QuoteIndexTable.h"
#include "db/StatusCodesTable.h"
#include "forms/ListKeys.h"
#include "forms/RecordSetModel.h"
#include "frmLogo.h"
#include "platform/ColumnStretch.h"
#include "platform/MessageBoxes.h"
#include "platform/Module.h"
#include "platform/PageCanvas.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The value axis with its labels in one of the window's number patterns, about five steps of a
// round size from 0 to above the largest value.
StatusChart::ValueAxis valueAxis(double largest, const QString& pattern, bool whole)
{
    StatusChart::ValueAxis axis;
    // A floor of 5 for counts and 1 for amounts keeps the step from collapsing when every value is
    // zero or small: for counts with a largest of 0, raw is 1 and the step is 1.
    const double raw = std::max(largest, whole ? 5.0 : 1.0) / 5;
    // The power of ten at or below raw: 1 for a raw of 7.4, and 0.1 for a raw of 0.2.
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    double step = magnitude;
    // The first of 1, 2, 5 or 10 times that power to reach raw: for a largest count of 37, raw is
    // 7.4 and the step becomes 10.
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        step = m * magnitude;
        if (step >= raw)
            break;
    }
    // Counts step by whole numbers only.
    if (whole)
        step = std::max(1.0, std::round(step));
    double top = 0;
    // Labels run 0, step, twice the step and so on until one reaches the largest value, and 0 is
    // written even when the largest is 0. For 37 with a step of 10 the labels are 0 to 40; no more
    // than 51 labels are made.
    for (int i = 0; top < largest || i == 0; ++i) {
        top = i * step;
        axis.labels.append({XwFormat::number(top, pattern), top});
        if (i >= 50)
            break;
    }
    // With every value zero the only label is 0, and the top still becomes one step, so the axis
    // has a height.
    axis.top = std::max(top, step);
    return axis;
}

// Column headings; their count sets the table's seven columns.
const QStringList kHeadings{"Proposal Status", "Count", "Parts", "Labor", "Travel", "Trans.", "Total"};

} // namespace

frmStatusGraph::frmStatusGraph(QWidget* parent)
    : XwChildWindow("frmStatusGraph", " Proposal Status Graph ", parent)
{
    // An empty model until SetupStatusGrid gives it columns and rows.
    m_table = new forms::RecordSetModel({}, {}, {}, this);
    grdStatus = new QTableView(this);
    grdStatus->setObjectName("grdStatus");
    grdStatus->setModel(m_table);
    // The graph shows first; the table appears through Show Data.
    grdStatus->setVisible(false);
    grdStatus->verticalHeader()->setVisible(false);
    grdStatus->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdStatus->setSelectionMode(QAbstractItemView::SingleSelection);
    grdStatus->setEditTriggers(QAbstractItemView::NoEditTriggers);
    forms::ListKeys::readOnly(grdStatus);
    // Twelve rows of one line each fit the window without scrolling.
    grdStatus->setWordWrap(false);
    grdStatus->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Row height is the font's line plus a small margin, and it is fixed so rows cannot be
    // resized.
    grdStatus->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    connect(grdStatus, &QTableView::clicked, this, [this](const QModelIndex& i) { grdStatus_Click(i.row()); });

    QString why;
    // The chart is built by a function looked up in a separately loaded library; when the library
    // or the function is missing, why holds the reason and m_chart stays null.
    if (const auto create = platform::Module(QStringLiteral("libxwcharts.so"))
                                .function<decltype(&xwCreateStatusChart)>("xwCreateStatusChart", &why)) {
        m_chart = create(this);
        grfProposals = m_chart->view();
    } else {
        auto* reason = new QLabel("The graph cannot be shown. " + why, this);
        reason->setWordWrap(true);
        reason->setAlignment(Qt::AlignCenter);
        grfProposals = reason;
    }
    grfProposals->setObjectName("grfProposals");
    grfProposals->setMinimumSize(560, 330);

    cmdData = namedButton("cmdData", "&Show Data");
    cmdExit = namedButton("cmdExit", "&Return");
    imgPrint = new QToolButton(this);
    imgPrint->setObjectName("imgPrint");
    imgPrint->setIcon(QIcon::fromTheme("document-print", QIcon(":/images/wrench.svg")));
    imgPrint->setToolTip("Print");
    imgPrint->setAutoRaise(true);
    connect(cmdData, &QPushButton::clicked, this, &frmStatusGraph::cmdData_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmStatusGraph::cmdExit_Click);
    connect(imgPrint, &QToolButton::clicked, this, &frmStatusGraph::imgPrint_Click);

    mnuDisplay = new QMenu("&Display", this);
    mnuDisplay->setObjectName("mnuDisplay");
    const QStringList captions{"&Proposal Counts", "&Open / Authorized Proposals", "&Favorable Losses", "&Competitor Losses"};
    // Each action passes its position, which mnuGraph_Click uses as the graph number.
    for (int i = 0; i < captions.size(); ++i) {
        QAction* a = mnuDisplay->addAction(captions[i]);
        a->setObjectName("mnuGraph");
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, i] { mnuGraph_Click(i); });
        mnuGraph << a;
    }

    auto* main = new QVBoxLayout(this);
    // The table's seven columns take the window's whole width: the amounts stay in view and the
    // status names keep what is left.
    const QMargins margins = main->contentsMargins();
    // Only the side margins are dropped; top and bottom keep the layout's own.
    main->setContentsMargins(0, margins.top(), 0, margins.bottom());
    main->addWidget(grfProposals, 1);
    main->addWidget(grdStatus, 1);
    auto* row = buttonRow({cmdData, cmdExit});
    row->insertWidget(0, imgPrint);
    main->addLayout(row);
    watchBoxes();
}

void frmStatusGraph::Form_Load()
{
    Xwdeclr::PlaceChildForm(this, true);
    // The table must be filled before the count graph, which reads its counts from it.
    GetDataValues();
    // The first menu entry, the counts, is ticked to match the graph drawn next.
    tick(0);
    GraphProposalCounts();
    // A window with a control to take the focus stays in front when the menu that opened it
    // closes.
    cmdData->setFocus();
}

void frmStatusGraph::GetDataValues()
{
    namespace s = db::statuscodes;
    const db::RecordSet rs = ProposalIndex::StatusNames(Xwdeclr::DbConnection());
    m_names.clear();
    // With no names the list gets two empty entries, so GridRows becomes 1 and the count graph
    // reports an empty status table. The table is then never set up and has no rows.
    if (rs.isEmpty()) {
        m_names = {QString(), QString()};
        return;
    }
    for (int r = 0; r < rs.rowCount(); ++r)
        m_names << rs.value(r, s::QuoteStatus).toString();
    // A trailing empty entry, dropped again when GridRows is worked out.
    m_names << QString();
    SetupStatusGrid();
    LoadStatusGrid();
}

void frmStatusGraph::SetupStatusGrid()
{
    // Column widths in twips, converted for this view below.
    const QList<double> widths{3300, 700, 1000, 1000, 1000, 1000, 1200};
    // Twelve blank rows of seven cells, to be filled by LoadStatusGrid.
    m_table->setRecords(db::RecordSet(kHeadings, QVector<QVariantList>(StatusRows, QVariantList(kHeadings.size()))));
    m_table->setColumnAlignment(1, Qt::AlignHCenter | Qt::AlignVCenter);
    for (int c = 2; c < kHeadings.size(); ++c)
        m_table->setColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    grdStatus->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    for (int c = 0; c < kHeadings.size(); ++c)
        grdStatus->setColumnWidth(c, Twips::columnWidthTwips(grdStatus, widths[c]));
    // The amounts stay in view; the status names take what is left.
    platform::stretchColumn(grdStatus, 0);
}

void frmStatusGraph::LoadStatusGrid()
{
    namespace q = db::quoteindex;
    const db::RecordSet rs = ProposalIndex::StatusTotals(Xwdeclr::DbConnection());
    const QString amountPattern = QStringLiteral("###,##0");
    QVector<QVariantList> rows;
    for (int i = 0; i < StatusRows; ++i) {
        // Rows 0 to 10 hold the status code of the same number; the last row holds the
        // parts-unavailable status instead of code 11.
        const int code = i == StatusRows - 1 ? q::StatusPartsUnavailable : i;
        double count = 0;
        QList<double> sums{0, 0, 0, 0};
        // Each total row with this row's status is copied in rather than added. With more than one
        // match the last one wins, and with none the row shows zeros.
        for (int r = 0; r < rs.rowCount(); ++r) {
            if (rs.value(r, q::Status).toInt() != code)
                continue;
            count = rs.value(r, "Qty").toDouble();
            const QStringList fields{"TtlParts", "TtlLabor", "TtlTrvl", "TtlTrans"};
            for (int f = 0; f < fields.size(); ++f)
                sums[f] = rs.value(r, fields[f]).toDouble(); // a sum over no row (null) is 0
        }
        // The name is taken by row position and is empty when fewer names were read than there are
        // rows.
        QVariantList row{m_names.value(i), XwFormat::number(count, "###0")};
        double total = 0;
        // The total is the four amounts added: parts 1200, labour 800, travel 0 and transport 50
        // give 2,050.
        for (double sum : sums) {
            row << XwFormat::number(sum, amountPattern);
            total += sum;
        }
        row << XwFormat::number(total, amountPattern);
        rows << row;
    }
    // The model is replaced as a whole, dropping the blank rows that SetupStatusGrid made.
    m_table->setRecords(db::RecordSet(kHeadings, rows));
}

double frmStatusGraph::tableAmount(int row, int column) const
{
    // Outside the table the amount is 0, and this covers every row when no names were read.
    if (row < 0 || row >= m_table->rowCount() || column >= m_table->columnCount())
        return 0;
    // The value is parsed back from the formatted text, so it is the rounded figure shown.
    return Xwdeclr::ParseAmount(m_table->text(row, column));
}

void frmStatusGraph::GraphProposalCounts()
{
    // The number of status names read, without the trailing empty entry.
    GridRows = int(m_names.size()) - 1;
    if (m_chart)
        m_chart->clear();
    // Fewer than two statuses give no graph, only the message.
    if (GridRows < 2) {
        platform::msgBox(QStringLiteral("The Status Code table is empty, can not generate the graph"));
        return;
    }
    QStringList legends;
    QList<double> counts;
    double largest = 0;
    for (int i = 1; i <= GridRows; ++i) {
        // Legends are numbered from 1: the third reads "3. - " followed by the third name.
        legends << XwFormat::number(i, "#0. - ") + m_names.value(i - 1);
        // Only the first twelve names have table rows; any later ones are graphed as 0.
        counts << (i <= StatusRows ? tableAmount(i - 1, 1) : 0);
        largest = std::max(largest, counts.last());
    }
    // Kept so that valueFormat reports the pattern of the graph shown.
    m_valueFormat = QStringLiteral("##0");
    if (m_chart)
        m_chart->showCounts("Proposal Status Counts", legends, counts, valueAxis(largest, m_valueFormat, true));
}

void frmStatusGraph::showAmountGraph(const QString& title, const QList<DataSet>& sets)
{
    QList<StatusChart::Bars> bars;
    double largest = 0;
    for (const DataSet& d : sets) {
        StatusChart::Bars b{d.legend, {}};
        // Columns 2 to 5 are parts, labour, travel and transport; the total column is left out.
        for (int column = 2; column <= 5; ++column) {
            b.values << tableAmount(d.tableRow, column);
            largest = std::max(largest, b.values.last());
        }
        bars << b;
    }
    // Whole dollars once any bar passes 100, cents below that.
    m_valueFormat = largest > 100 ? QStringLiteral("$##,##0") : QStringLiteral("$##.00");
    if (m_chart)
        m_chart->showAmounts(title, {"Parts", "Labor", "Travel", "Transport"}, bars,
                             valueAxis(largest, m_valueFormat, false), font());
}

void frmStatusGraph::tick(int index)
{
    for (int i = 0; i < mnuGraph.size(); ++i)
        mnuGraph[i]->setChecked(i == index);
}

void frmStatusGraph::mnuGraph_Click(int index)
{
    // Any menu choice brings the graph back into view.
    if (grdStatus->isVisible() || cmdData->text() == QLatin1String("&Show Graph"))
        showTable(false);
    tick(index);
    switch (index) {
    case 0:
        GraphProposalCounts();
        break;
    case 1:
        // Each set names the table row, and so the status, that its bars come from.
        showAmountGraph("Open / Authorized Proposals", {{"Open", 0}, {"Authorized", 1}});
        break;
    case 2:
        showAmountGraph("Lost Proposals (Favorable)", {{"New Unit", 2}, {"Lease", 3}, {"Removed", 4}, {"Cust Serv", 5}});
        break;
    case 3:
        showAmountGraph("Lost Proposals (Competitor)",
                        {{"Lower $", 6}, {"Closer", 7}, {"Brand Dlr", 8}, {"Replaced", 9}, {"Lease", 10}});
        break;
    default:
        break;
    }
}

void frmStatusGraph::showTable(bool table)
{
    grfProposals->setVisible(!table);
    grdStatus->setVisible(table);
    // The caption records which view is showing, and cmdData_Click reads it to toggle.
    cmdData->setText(table ? "&Show Graph" : "&Show Data");
}

void frmStatusGraph::cmdData_Click()
{
    showTable(cmdData->text() == QLatin1String("&Show Data"));
}

void frmStatusGraph::cmdExit_Click()
{
    closeWindow();
}

void frmStatusGraph::grdStatus_Click(int row)
{
    grdStatus->selectRow(row);
    if (cmdData->isVisible() && cmdData->isEnabled())
        cmdData->setFocus();
}

void frmStatusGraph::imgPrint_Click()
{
    // The print icon is hidden so it does not appear in the captured window.
    imgPrint->setVisible(false);
    frmLogo& logo = frmLogo::get();
    if (grdStatus->isVisible()) {
        // The table prints as the window looks, on white.
        setAutoFillBackground(true);
        QPalette white = palette();
        white.setColor(QPalette::Window, Qt::white);
        setPalette(white);
        // Repainted at once so the capture sees the white background.
        repaint();
        logo.PrintCapturedForm(this);
        // Afterwards the background is set to a fixed grey, not to the palette it had before.
        QPalette grey = palette();
        grey.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
        setPalette(grey);
    } else {
        platform::PageCanvas& printer = platform::printer();
        // The chart is printed as an image of its widget; the end-of-document error is checked
        // only when the picture was sent.
        if (logo.PrintPictureToFitPage(printer, XwPicture(grfProposals->grab().toImage())) && !printer.endDoc())
            platform::msgBox(QStringLiteral("Error %1 %2\nwhile trying to print form image")
                                 .arg(frmLogo::PrinterErrorNumber)
                                 .arg(printer.errorString()),
                             platform::Buttons::Ok, platform::Icon::Information, QStringLiteral("Printer Error"));
    }
    // The logo window is unloaded on both paths before the icon comes back.
    frmLogo::unload();
    imgPrint->setVisible(true);
}
