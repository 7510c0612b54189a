/*
 * Runs the budget PM calculation window: it loads the budget's part lines into a parts list,
 * prices them and, once the user saves, stores the budget and shows a per-truck cost summary.
 * Three sheet views share one stacked widget, and showSheet switches between the parts list
 * (vaSpread2), the summary (vaSpread1) and the details (vaSpread3). Form_Load fills and prices the
 * list. mnuSaveAll_Click checks the prices and calls storeBudget, which writes the rows through
 * PMBudgetRows::store and reloads the truck entries in Xwdeclr::PMTrucks. fillSummary then copies
 * the costs of the stored trucks, listed by index in m_stored, into the summary's formula-driven
 * grid. The last PMTrucks entry is never counted as a truck, and m_saved tracks whether the
 * current data has been stored.
 */
#include "frmPMselect.h"
#include "PMBudgetRows.h"
#include "PMPartPrices.h"
#include "PMPricing.h"
#include "TruckPM.h"
#include "XwSupprtPM.h"

#include "QuoteNumber.h"
#include "WaitCursor.h"
#include "XwFormat.h"
#include "XwWindows.h"
#include "Xwdeclr.h"
#include "db/CustPMdataTable.h"
#include "db/DbError.h"
#include "forms/DbErrorBox.h"
#include "platform/Clock.h"
#include "platform/DateText.h"
#include "platform/MessageBoxes.h"
#include "platform/SheetView.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <cmath>
#include <stdexcept>

namespace c = db::custpmdata;

namespace {

// Text format for the summary's cost cells, applied in fillSummary.
const QString SummaryMoney = QStringLiteral("##,###.00");
// Background that marks a line pricing could not price; the same colour value heads the Basic
// group in the summary.
const QColor Yellow = platform::Sheet::colorFromBgr(0xFFFF);

// The hidden template time of a line, as the list shows it.
QDateTime readCreationTime(const QString& text)
{
    // Text that does not read as a date, an empty cell included, becomes the NoPMJobTime marker
    // rather than an invalid time.
    const QDateTime moment = platform::readGeneralDate(text);
    return moment.isValid() ? moment : Xwdeclr::NoPMJobTime;
}

} // namespace

frmPMselect::frmPMselect(QWidget* parent)
    : XwChildWindow("frmPMselect", " Budget PM Calculation ", parent)
{
    // A heading row holds the info and customer labels, the stacked sheets take the spare height,
    // and a hidden notice strip sits under them.
    auto* main = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    lblInfo = new QLabel("Master Parts List", this);
    lblInfo->setObjectName("lblInfo");
    lblCustName = new QLabel(this);
    lblCustName->setObjectName("lblCustName");
    QFont big = lblInfo->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 2);
    lblInfo->setFont(big);
    lblCustName->setFont(big);
    top->addWidget(lblInfo);
    top->addWidget(lblCustName, 1);
    main->addLayout(top);

    // Each view is created with the stack as its parent and added as a page; vaSpread2 is added
    // first, so the stack shows it until showSheet picks another.
    m_sheets = new QStackedWidget(this);
    auto sheetView = [this](const char* name) {
        auto* view = new platform::SheetView(nullptr, m_sheets);
        view->setObjectName(name);
        m_sheets->addWidget(view);
        return view;
    };
    vaSpread2 = sheetView("vaSpread2");
    vaSpread1 = sheetView("vaSpread1");
    vaSpread3 = sheetView("vaSpread3");
    main->addWidget(m_sheets, 1);
    lblUpdate = new QLabel("Updating Component Prices", this);
    lblUpdate->setObjectName("lblUpdate");
    lblUpdate->setAlignment(Qt::AlignCenter);
    lblUpdate->setAutoFillBackground(true);
    QPalette notice = lblUpdate->palette();
    notice.setColor(QPalette::Window, Qt::yellow);
    lblUpdate->setPalette(notice);
    lblUpdate->hide();
    main->addWidget(lblUpdate);

    // Gives each action an object name that matches its member, as the widgets above have.
    auto item = [](QMenu* menu, const char* name, const QString& caption) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(name);
        return a;
    };
    mnuPrint = new QMenu("&Print", this);
    mnuPrint->setObjectName("mnuPrint");
    mnuPrintBudget = item(mnuPrint, "mnuPrintBudget", "&Budget Spreadsheet");
    mnuPrintDetails = item(mnuPrint, "mnuPrintDetails", "&Parts Details");
    mnuPrintBudgetAgreement = item(mnuPrint, "mnuPrintBudgetAgreement", "Budget &Agreement");
    mnuPrintStandardAgreement = item(mnuPrint, "mnuPrintStandardAgreement", "&Standard Agreement");
    mnuSaveData = new QMenu("&Save Data", this);
    mnuSaveData->setObjectName("mnuSaveData");
    mnuSaveAll = item(mnuSaveData, "mnuSaveAll", "&All Budget PM data");
    mnuSaveExcel = item(mnuSaveData, "mnuSaveExcel", "as Excel 5 spreadsheet");
    mnuColumns = new QMenu("Show/&Hide Columns", this);
    mnuColumns->setObjectName("mnuColumns");
    mnuTruckModel = item(mnuColumns, "mnuTruckModel", "Truck Model");
    mnuTruckSN = item(mnuColumns, "mnuTruckSN", "Truck S/N");
    mnuPMTotals = item(mnuColumns, "mnuPMTotals", "PM Totals");
    // These three items carry a check mark that follows whether their summary columns are shown;
    // setUpSummary clears it and toggleColumns sets it.
    for (QAction* a : {mnuTruckModel, mnuTruckSN, mnuPMTotals})
        a->setCheckable(true);
    mnuExit = new QMenu("E&XIT", this);
    mnuExit->setObjectName("mnuExit");
    mnuExitCalc = item(mnuExit, "mnuExitCalc", "E&XIT PM Calculations");

    connect(mnuPrintBudget, &QAction::triggered, this, &frmPMselect::mnuPrintBudget_Click);
    connect(mnuPrintDetails, &QAction::triggered, this, &frmPMselect::mnuPrintDetails_Click);
    connect(mnuPrintBudgetAgreement, &QAction::triggered, this, &frmPMselect::mnuPrintBudgetAgreement_Click);
    connect(mnuPrintStandardAgreement, &QAction::triggered, this, &frmPMselect::mnuPrintStandardAgreement_Click);
    connect(mnuSaveAll, &QAction::triggered, this, &frmPMselect::mnuSaveAll_Click);
    connect(mnuSaveExcel, &QAction::triggered, this, &frmPMselect::mnuSaveExcel_Click);
    connect(mnuTruckModel, &QAction::triggered, this, &frmPMselect::mnuTruckModel_Click);
    connect(mnuTruckSN, &QAction::triggered, this, &frmPMselect::mnuTruckSN_Click);
    connect(mnuPMTotals, &QAction::triggered, this, &frmPMselect::mnuPMTotals_Click);
    connect(mnuExitCalc, &QAction::triggered, this, &frmPMselect::mnuExitCalc_Click);
    watchBoxes();
}

frmPMselect::~frmPMselect() = default;

platform::Sheet& frmPMselect::partsList() const
{
    return vaSpread2->sheet();
}

platform::Sheet& frmPMselect::summary() const
{
    return vaSpread1->sheet();
}

platform::Sheet& frmPMselect::details() const
{
    return vaSpread3->sheet();
}

QList<QMenu*> frmPMselect::frameMenus() const
{
    // The four menus, returned in the order listed here.
    return {mnuPrint, mnuSaveData, mnuColumns, mnuExit};
}

QString frmPMselect::SheetName(const QString& customerName)
{
    // The name is cut at its last run of three spaces, e.g. "NORTH YARD   0042" gives "NORTH
    // YARD"; a name without such a run is kept whole.
    const qsizetype cut = customerName.lastIndexOf(QLatin1String("   "));
    return cut < 0 ? customerName : customerName.left(cut);
}

void frmPMselect::showSheet(platform::SheetView* view)
{
    m_sheets->setCurrentWidget(view);
    // A sheet filled while hidden was scrolled to its active cell in the small size a hidden
    // view has; it opens at its left edge, where the truck's unit number stands.
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->minimum());
}

void frmPMselect::Form_Load()
{
    Xwdeclr::PlaceChildForm(this, false);
    // Trimmed before SheetName, so trailing spaces cannot become the cut.
    Xwdeclr::CustomerName = Xwdeclr::CustomerName.trimmed();
    m_sheetName = SheetName(Xwdeclr::CustomerName);
    lblCustName->setText(Xwdeclr::CustomerName);
    // The print, column and Excel items stay hidden until mnuSaveAll_Click has stored the budget;
    // the agreement prints also need the frmTxControl window to be registered.
    mnuPrint->menuAction()->setVisible(false);
    mnuColumns->menuAction()->setVisible(false);
    mnuSaveExcel->setVisible(false);
    for (QAction* a : {mnuPrintBudgetAgreement, mnuPrintStandardAgreement})
        a->setEnabled(XwWindows::isRegistered(XwWindows::Window::frmTxControl));
    // The notice is shown and the frame painted before the slow loading and pricing below.
    lblUpdate->setText("Updating Component Prices");
    lblUpdate->show();
    // The list is on screen before pricing asks about the rows it could not price.
    if (QWidget* frame = XwWindows::subWindowOf(this))
        frame->show();
    show();
    repaint();
    {
        WaitCursor wait;
        setUpPartsList();
        try {
            // A database error leaves the list with no rows, as setUpPartsList left it, and
            // loading still goes on to pricing and the summary.
            db::RecordSet lines = PMBudgetRows().lines(Xwdeclr::DbConnection());
            Xwdeclr::FillSpreadFromRecordset(partsList(), lines, "No", ColPrice);
        } catch (const db::DbError& e) {
            forms::showDbError(e);
        }
        showSheet(vaSpread2);
    }
    // PriceParts runs outside the wait cursor's scope, so its message about unpriced rows appears
    // with the normal cursor.
    PriceParts();
    lblUpdate->hide();
    // The last PMTrucks entry is not a truck row; with no entries the count is -1, and
    // setUpSummary then keeps only its two heading rows.
    setUpSummary(int(Xwdeclr::PMTrucks.size()) - 1);
    m_saved = false;
}

void frmPMselect::setUpPartsList()
{
    platform::Sheet& list = partsList();
    platform::Sheet::Batch batch(list);
    // Clearing the rows first lets the fill start from an empty list.
    list.setRowCount(0);
    list.setColumnCount(PartsColumns);
    list.setHeadings({"XwCustID", "TruckSN", "RepID", "CreationTime", "PMType", "MFR", "Part No.", "Desc", "Type",
                      "Qty", "Price"});
    list.setHeadingFont(list.headingFontName(), 8);
    // The hidden columns carry the keys and codes that storeBudget writes back with each row.
    for (int col : {ColCustID, ColTruckSN, ColRepID, ColCreationTime, ColPMType, ColType})
        list.setColumnHidden(col, true);
    list.setColumnWidth(ColMfr, 6);
    list.setColumnWidth(ColPartNo, 24.5);
    list.setColumnWidth(ColDesc, 27.75);
    list.setColumnWidth(ColQty, 5);
    list.setColumnWidth(ColPrice, 9.375);
    // Only the prices are the user's to type.
    for (int col = 1; col < ColPrice; ++col)
        list.setColumnLocked(col, true);
    // The list's body font is set to 8 points, the same size as its headings.
    QFont small = vaSpread2->font();
    small.setPointSize(8);
    vaSpread2->setFont(small);
}

void frmPMselect::PriceParts()
{
    platform::Sheet& list = partsList();
    // m_flagged is rebuilt on each pricing run and holds the list rows, counted from 1, that could
    // not be priced.
    m_flagged.clear();
    QList<PMPricing::Line> lines;
    // One pricing line per list row, in row order, made from the maker and the part number.
    for (int r = 1; r <= list.rowCount(); ++r)
        lines.append({list.text(r, ColMfr), list.text(r, ColPartNo)});
    try {
        const QSqlDatabase conn = Xwdeclr::DbConnection();
        PMPricing::Found found;
        // Prices are fetched in passes: one price list per maker for its wanted parts, then a
        // second look at what is still open, with dealer parts taken from the dealer list and
        // padded part numbers looked up under the TVN maker code.
        const QHash<QString, QStringList> wanted = PMPricing::wantedParts(lines);
        for (auto it = wanted.cbegin(); it != wanted.cend(); ++it)
            found.byMaker[it.key()] = PMPartPrices::priceList(conn, it.key(), it.value());
        const PMPricing::SecondLook second = PMPricing::secondLook(lines, found.byMaker);
        found.dealer = PMPartPrices::dealerList(conn, second.dealerParts);
        found.tvnPadded = PMPartPrices::priceList(conn, QStringLiteral("TVN"), second.padded);
        // The markup and price factors go in as one product, e.g. 1.25 and 1.1 give 1.375.
        const QList<PMPricing::Priced> priced =
            PMPricing::price(lines, found, Xwdeclr::MarkUpFactor * Xwdeclr::PriceFactor);

        platform::Sheet::Batch batch(list);
        // priced[i] is written to row i + 1; an empty price leaves that row's cell as it was, and
        // a flagged row gets a yellow price cell and joins m_flagged.
        for (int i = 0; i < priced.size(); ++i) {
            const int r = i + 1;
            if (!priced[i].price.isEmpty())
                list.setText(r, ColPrice, priced[i].price);
            if (priced[i].flagged) {
                list.setBackground({{r, ColPrice}, {r, ColPrice}}, Yellow);
                m_flagged << r;
            }
        }
    } catch (const db::DbError& e) {
        forms::showDbError(e);
        // Every database call comes before the writing loop, so after an error no price has
        // changed and no row is flagged.
        return;
    }
    // Only a warning; the zero-price check in mnuSaveAll_Click is what holds the save back.
    if (!m_flagged.isEmpty())
        platform::msgBox("Unable to price items highlighted in yellow\r\nEnter a Price for these items before saving data",
                         platform::Buttons::Ok, platform::Icon::Information, "Some Parts Not Located");
}

void frmPMselect::setUpSummary(int trucks)
{
    platform::Sheet& sheet = summary();
    {
    platform::Sheet::Batch batch(sheet);
    sheet.clearData();
    sheet.clearBoxes();
    sheet.setColumnCount(SummaryColumns);
    // Two heading rows, then one row per truck; a negative count gives the headings only.
    sheet.setRowCount(2 + std::max(0, trucks));
    // Nineteen headings: model, S/N and unit number, then five columns for each of the three
    // service levels, then the truck total. The second row names each column.
    const QStringList top{"Truck", "Truck", "Unit", "Basic (250 hrs.)", "", "", "", "", "Basic + (1000 hrs.)", "", "", "",
                          "", "Comprehensive (2000 hrs.)", "", "", "", "", "Truck"};
    const QStringList group{"Parts", "Fluids", "Labor", "Qty", "Total"};
    QStringList second{"Model", "S/N", "#"};
    for (int g = 0; g < 3; ++g)
        second << group;
    second << "Total";
    for (int col = 1; col <= SummaryColumns; ++col) {
        sheet.setText(1, col, top[col - 1]);
        sheet.setText(2, col, second[col - 1]);
    }
    // Spans are added only when the sheet has none, so a rebuild from fillSummary does not add
    // them again; each one joins the five heading cells of a level.
    if (sheet.spans().empty()) {
        sheet.addSpan(1, 4, 1, 5);
        sheet.addSpan(1, 9, 1, 5);
        sheet.addSpan(1, 14, 1, 5);
    }
    sheet.setCentred({{1, 1}, {2, SummaryColumns}}, true);
    sheet.setBold({{1, 1}, {2, SummaryColumns}}, true);
    // Each service level's heading block gets its own background, and the truck total column
    // another.
    sheet.setBackground({{1, 4}, {2, 8}}, platform::Sheet::colorFromBgr(0xFFFF));
    sheet.setBackground({{1, 9}, {2, 13}}, platform::Sheet::colorFromBgr(0xFF00));
    sheet.setBackground({{1, 14}, {2, 18}}, platform::Sheet::colorFromBgr(0xFF));
    sheet.setBackground({{1, 19}, {2, 19}}, platform::Sheet::colorFromBgr(0xFF0000));
    for (int col : {1, 2, 19})
        sheet.setColumnWidth(col, 14);
    for (int col : {8, 13, 18})
        sheet.setColumnWidth(col, 12);
    // Each level's total is one service's parts, fluids and labour times the services a year.
    for (int r = FirstTruckRow; r < FirstTruckRow + trucks; ++r) {
        // On row r, Basic's total in column 8 reads (Dr + Er + Fr) * Gr, which is parts, fluids
        // and labour times the Qty column; Basic+ uses columns 9 to 13 and Comprehensive uses 14
        // to 18.
        for (int first : {4, 9, 14}) {
            const QString row = QString::number(r);
            auto cell = [&](int col) { return platform::SheetFormula::columnName(col) + row; };
            sheet.setFormula(r, first + 4,
                             "(" + cell(first) + " + " + cell(first + 1) + " + " + cell(first + 2) + ") * " + cell(first + 3));
        }
        // The truck total in column 19 adds the three level totals in H, M and R, which are
        // columns 8, 13 and 18.
        sheet.setFormula(r, 19, QStringLiteral("H%1 + M%1 + R%1").arg(r));
    }
    // With no trucks the range would be empty, so no format is set; the Qty columns 7, 12 and 17
    // stay as counts while the others get two decimals.
    if (trucks > 0)
        for (int col = 4; col <= SummaryColumns; ++col)
            if (col != 7 && col != 12 && col != 17)
                sheet.setFormat({{FirstTruckRow, col}, {FirstTruckRow + trucks - 1, col}},
                                platform::SheetNumberFormat::number(2, true));
    // The totals are the sheet's own.
    for (int col : {8, 13, 18, 19})
        sheet.setColumnLocked(col, true);
    // Both heading rows are locked as well as the totals columns.
    sheet.setLocked({{1, 1}, {2, SummaryColumns}}, true);
    // Model, S/N and the three level totals start hidden, so only the truck total shows until the
    // Show/Hide menu brings them back.
    for (int col : {1, 2, 8, 13, 18})
        sheet.setColumnHidden(col, true);
    }
    // Unchecked to match the columns just hidden.
    for (QAction* a : {mnuTruckModel, mnuTruckSN, mnuPMTotals})
        a->setChecked(false);
    vaSpread1->horizontalHeader()->hide();
    // The cursor starts on the first truck's Basic parts cost.
    vaSpread1->setActiveCell(FirstTruckRow, 4);
}

void frmPMselect::toggleColumns(QAction* item, const QList<int>& columns)
{
    platform::Sheet& sheet = summary();
    // The first column decides for the whole set: if it is hidden, all are shown and the item is
    // checked; otherwise all are hidden and the item is unchecked.
    const bool show = sheet.isColumnHidden(columns.first());
    for (int col : columns)
        sheet.setColumnHidden(col, !show);
    item->setChecked(show);
}

void frmPMselect::mnuTruckModel_Click()
{
    toggleColumns(mnuTruckModel, {1});
}

void frmPMselect::mnuTruckSN_Click()
{
    toggleColumns(mnuTruckSN, {2});
}

void frmPMselect::mnuPMTotals_Click()
{
    toggleColumns(mnuPMTotals, {8, 13, 18});
}

bool frmPMselect::mnuSaveAll_Click()
{
    platform::Sheet& list = partsList();
    // A row whose price reads as 0 while its quantity is above 0 stops the save and puts the
    // cursor on that price cell; a price of 0 with a quantity of 0 passes.
    for (int r = 1; r <= list.rowCount(); ++r) {
        const double price = Xwdeclr::ParseAmount(list.text(r, ColPrice));
        const double qty = Xwdeclr::ParseAmount(list.text(r, ColQty));
        if (price == 0 && qty > 0) {
            platform::msgBox(QStringLiteral("Row # %1 price can not be Zero\r\nunless quantity is also Zero").arg(r),
                             platform::Buttons::Ok, platform::Icon::Information, "Zero Price error");
            showSheet(vaSpread2);
            vaSpread2->setActiveCell(r, ColPrice);
            vaSpread2->setFocus();
            return false;
        }
    }
    lblUpdate->setText("Standby Processing Information");
    lblUpdate->show();
    // storeBudget runs under the wait cursor, so any message it shows appears while that cursor is
    // set.
    bool stored = false;
    {
        WaitCursor wait;
        stored = storeBudget();
    }
    lblUpdate->hide();
    // On failure the summary is not rebuilt, the menus stay hidden and m_saved keeps its value.
    if (!stored) {
        showSheet(vaSpread2);
        return false;
    }
    // After a store, the print and column menus appear and the summary is filled from the stored
    // trucks and brought to the front.
    mnuPrint->menuAction()->setVisible(true);
    mnuColumns->menuAction()->setVisible(true);
    lblInfo->setText("Budget PM Proposal For");
    fillSummary();
    showSheet(vaSpread1);
    mnuSaveExcel->setVisible(true);
    m_saved = true;
    return true;
}

bool frmPMselect::storeBudget()
{
    platform::Sheet& list = partsList();
    auto& trucks = Xwdeclr::PMTrucks;
    // The last PMTrucks entry is left out, as in Form_Load; an empty list gives no trucks.
    const std::size_t n = trucks.empty() ? 0 : trucks.size() - 1;
    // The entries as they were, should the database refuse the budget.
    std::vector<TruckPM> before;
    for (std::size_t i = 0; i < n; ++i)
        before.push_back(*trucks[i]);
    // reload overwrites these globals for each truck. They are put back only when the store fails;
    // after a success they hold the last truck reloaded.
    const QString serial = Xwdeclr::TruckSerial, model = Xwdeclr::TruckModelNo, brand = Xwdeclr::ProposalBrand;
    QDateTime created = Xwdeclr::PMJobCreationTime;
    // A time that is invalid, equal to the NoPMJobTime marker or at the epoch start is replaced by
    // the current time, which becomes the job's creation time on success.
    if (!created.isValid() || created == Xwdeclr::NoPMJobTime || created.toMSecsSinceEpoch() == 0)
        created = platform::clock().now();
    QString quoteNumber;
    try {
        // The quote number is derived from the creation time; if MakeQuoteNumber throws
        // std::range_error, NewQuoteNumber supplies one instead.
        quoteNumber = QString::number(Xwdeclr::MakeQuoteNumber(created));
    } catch (const std::range_error&) {
        quoteNumber = Xwdeclr::NewQuoteNumber();
    }
    // Told once the transaction has ended: no message box waits while it holds the budget's rows.
    int notReloaded = 0;
    // Shows one message per truck whose lines came back empty and counts down to zero, so a second
    // call shows nothing again.
    auto tellNotReloaded = [&notReloaded] {
        for (; notReloaded > 0; --notReloaded)
            platform::msgBox("error encountered reloading PM objects");
    };
    try {
        const QSqlDatabase conn = Xwdeclr::DbConnection();
        const PMBudgetRows budget;
        QList<QVariantList> rows;
        // One row per list line, in the list's column order. IDs are rounded to whole numbers
        // (12.6 gives 13), the serial is cut to TruckSNSize characters, and unreadable creation
        // times become NoPMJobTime.
        for (int r = 1; r <= list.rowCount(); ++r)
            rows.append({qint32(std::lround(Xwdeclr::ParseAmount(list.text(r, ColCustID)))),
                         list.text(r, ColTruckSN).left(c::TruckSNSize),
                         qint16(std::lround(Xwdeclr::ParseAmount(list.text(r, ColRepID)))),
                         readCreationTime(list.text(r, ColCreationTime)), list.text(r, ColPMType), list.text(r, ColMfr),
                         list.text(r, ColPartNo), list.text(r, ColDesc), list.text(r, ColType),
                         Xwdeclr::ParseAmount(list.text(r, ColQty)), Xwdeclr::ParseAmount(list.text(r, ColPrice))});
        // The entries take their lines back with the prices. A truck whose job another budget
        // took over is that budget's to price: it is left as it is, without a word.
        auto reload = [&](const PMBudgetRows& stored) {
            // reload is handed to store. For each truck the stored budget holds, it points the
            // globals at that truck and loads the truck's lines under the budget's key into
            // entry.PMcode; a truck whose lines come back empty is counted instead.
            for (std::size_t i = 0; i < n; ++i) {
                TruckPM& entry = *trucks[i];
                if (!stored.holds(entry.TruckSN))
                    continue;
                Xwdeclr::TruckSerial = entry.TruckSN;
                Xwdeclr::TruckModelNo = entry.TruckModel;
                Xwdeclr::ProposalBrand = entry.TruckBrand;
                const db::RecordSet lines = PMBudgetRows(budget.key(), {entry.TruckSN}).lines(conn);
                if (lines.isEmpty())
                    ++notReloaded;
                else
                    XwSupprt::LoadTruckPM(lines, entry.PMcode);
            }
        };
        // m_stored keeps, in PMTrucks order, the indices of the entries the stored budget holds;
        // fillSummary lists exactly these.
        const PMBudgetRows stored = budget.store(conn, rows, reload, quoteNumber, trucks);
        m_stored.clear();
        for (std::size_t i = 0; i < n; ++i)
            if (stored.holds(trucks[i]->TruckSN))
                m_stored.push_back(i);
    } catch (const db::DbError& e) {
        // Nothing of the budget was stored: the entries go back to what they held.
        for (std::size_t i = 0; i < n && i < trucks.size(); ++i)
            *trucks[i] = before[i];
        // The three globals that reload set go back to the values read at the start.
        Xwdeclr::TruckSerial = serial;
        Xwdeclr::TruckModelNo = model;
        Xwdeclr::ProposalBrand = brand;
        // The deferred messages come before the database error.
        tellNotReloaded();
        forms::showDbError(e);
        return false;
    }
    tellNotReloaded();
    // The creation time and the quote number are kept only when the store succeeded.
    Xwdeclr::PMJobCreationTime = created;
    Xwdeclr::CurrentQuoteNumber = quoteNumber;
    return true;
}

void frmPMselect::fillSummary()
{
    const int n = int(m_stored.size());
    platform::Sheet& sheet = summary();
    // A summary with a different number of truck rows is rebuilt, which also hides the optional
    // columns again and clears their check marks.
    if (sheet.rowCount() != 2 + n)
        setUpSummary(n);
    platform::Sheet::Batch batch(sheet);
    auto money = [](double v) { return XwFormat::number(v, SummaryMoney); };
    for (int i = 0; i < n; ++i) {
        // Row i shows the PMTrucks entry at m_stored[i], counting down from the first truck row.
        const TruckPM& t = *Xwdeclr::PMTrucks[m_stored[std::size_t(i)]];
        const int r = FirstTruckRow + i;
        sheet.setText(r, 1, t.TruckModel);
        sheet.setText(r, 2, t.TruckSN);
        sheet.setText(r, 3, t.TruckID);
        // The B, C and D costs and job counts fill the Basic, Basic+ and Comprehensive groups. A
        // level's first column is 4 + 5 * level (4, 9 or 14), and its count goes in the level's
        // Qty column, so the sheet's formulas compute the totals.
        const double costs[3][3] = {{t.BpartsCost(), t.BfluidCost(), t.BlaborCost()},
                                    {t.CpartsCost(), t.CfluidCost(), t.ClaborCost()},
                                    {t.DpartsCost(), t.DfluidCost(), t.DlaborCost()}};
        const qint16 counts[3] = {t.BjobCount, t.CjobCount, t.DjobCount};
        for (int level = 0; level < 3; ++level) {
            const int first = 4 + 5 * level;
            for (int k = 0; k < 3; ++k)
                sheet.setText(r, first + k, money(costs[level][k]));
            sheet.setText(r, first + 3, QString::number(counts[level]));
        }
    }
}

void frmPMselect::mnuExitCalc_Click()
{
    // With unsaved data the user is asked before closing, and answering No keeps the window open;
    // after a save it closes without asking.
    if (!m_saved
        && platform::msgBox("Exit without saving changes?", platform::Buttons::YesNo, platform::Icon::Information,
                            "Discard Data")
               == platform::Answer::No)
        return;
    closeWindow();
}
