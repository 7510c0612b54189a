/*
 * Loads the parts of every custom job into a six-column grid, prices each row again, lets a person
 * edit it and writes the whole grid back. Form_Load fills the grid from CustomJobStore::AllParts
 * and then calls UpdateCustomJobPartPrices. That function tries three sources in turn: the maker's
 * list price times the mark-up factor, a seven-digit padded number for TVN, and the dealer's line
 * item price. Whether a row is priced is kept only as the Price cell's background, which markPrice
 * writes and isUnpriced reads. Edits pass through F1Book2_LeaveCell, and mnuSaveChanges_Click
 * sends every grid row to CustomJobStore::ReplaceAllParts.
 */
#include "frmCJupdate.h"

#include "CustomJobStore.h"
#include "DealerStore.h"
#include "XwFormat.h"
#include "Xwdeclr.h"
#include "db/Connection.h"
#include "db/CustJobIndexTable.h"
#include "db/DbError.h"
#include "forms/DbErrorBox.h"
#include "platform/MessageBoxes.h"
#include "platform/SheetView.h"

#include <QAction>
#include <QLabel>
#include <QTimer>
#include <QMenu>
#include <QVBoxLayout>
#include <optional>

namespace {

// The highlight for rows without a price. isUnpriced compares a cell's background with this exact
// colour, so it works only while markPrice is what sets it.
const QColor kUnpriced = platform::Sheet::colorFromBgr(0x00FFFF);

// Trims first, then keeps at most size characters, so only the visible text counts: "  ABCD " with
// size 3 gives "ABC".
QString cut(const QString& text, int size)
{
    return text.trimmed().left(size);
}

using PriceOf = db::RecordSet (*)(const QSqlDatabase&, const QString&, const QString&);

// Returns nullopt only when the lookup finds no row. A found row always yields a value, whatever
// ParseAmount makes of its first field.
std::optional<double> firstPrice(const QSqlDatabase& conn, PriceOf priceOf, const QString& mfr, const QString& partNo)
{
    const db::RecordSet rs = priceOf(conn, mfr, partNo);
    if (rs.isEmpty())
        return std::nullopt;
    return Xwdeclr::ParseAmount(XwFormat::fieldText(rs.value(0)));
}

} // namespace

// The grid and the "Updating" banner sit in the same layout. Form_Load shows one of them at a
// time, so the banner stands in for the grid while the grid is filled and priced.
frmCJupdate::frmCJupdate(QWidget* parent) : XwChildWindow("frmCJupdate", " Custom Job Price Update ", parent)
{
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    lblHeading = new QLabel("Custom Job  --   Master Parts List", panel);
    lblHeading->setObjectName("lblHeading");
    QFont bold = lblHeading->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    lblHeading->setFont(bold);
    lblHeading->setAlignment(Qt::AlignCenter);
    lblJob = new QLabel(panel);
    lblJob->setObjectName("lblJob");
    lblJob->setAlignment(Qt::AlignCenter);
    {
        auto* l = new QVBoxLayout(panel);
        l->addWidget(lblHeading);
        l->addWidget(lblJob);
    }
    F1Book2 = new platform::SheetView(nullptr, this);
    F1Book2->setObjectName("F1Book2");
    lblUpdating = new QLabel("Updating Component Prices", this);
    lblUpdating->setObjectName("lblUpdating");
    QFont big = lblUpdating->font();
    big.setPointSize(24);
    lblUpdating->setFont(big);
    lblUpdating->setAlignment(Qt::AlignCenter);
    lblUpdating->setAutoFillBackground(true);
    QPalette yellow = lblUpdating->palette();
    yellow.setColor(QPalette::Window, Qt::yellow);
    lblUpdating->setPalette(yellow);
    lblUpdating->hide();

    auto* top = new QVBoxLayout(this);
    top->addWidget(panel);
    top->addWidget(F1Book2, 1);
    top->addWidget(lblUpdating, 1);

    auto action = [this](QMenu* menu, const char* name, const QString& caption) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(name);
        return a;
    };
    mnuFile = new QMenu("&File", this);
    mnuFile->setObjectName("mnuFile");
    mnuSaveChanges = action(mnuFile, "mnuSaveChanges", "&Save Changes");
    mnuReprice = action(mnuFile, "mnuReprice", "&Reprice Parts");
    mnuFile->addSeparator();
    mnuExit = action(mnuFile, "mnuExit", "E&XIT");
    mnuEdit = new QMenu("&Edit", this);
    mnuEdit->setObjectName("mnuEdit");
    mnuQtyPrice = action(mnuEdit, "mnuQtyPrice", "&Qty and Price");
    mnuMfrPrice = action(mnuEdit, "mnuMfrPrice", "&Mfr ----> Price");
    mnuQtyPrice->setCheckable(true);
    mnuMfrPrice->setCheckable(true);
    // Qty and Price is the starting mode. setEditMode keeps the two checks opposite each other.
    mnuQtyPrice->setChecked(true);
    mnuShowJob = new QAction("&Show Job", this);
    mnuShowJob->setObjectName("mnuShowJob");
    // Show Job reads the active row's ID, so it stays off until a grid cell has been clicked.
    // Nothing in this file turns it off again.
    mnuShowJob->setEnabled(false);

    connect(mnuSaveChanges, &QAction::triggered, this, &frmCJupdate::mnuSaveChanges_Click);
    connect(mnuReprice, &QAction::triggered, this, &frmCJupdate::UpdateCustomJobPartPrices);
    connect(mnuExit, &QAction::triggered, this, &frmCJupdate::closeWindow);
    connect(mnuQtyPrice, &QAction::triggered, this, &frmCJupdate::mnuQtyPrice_Click);
    connect(mnuMfrPrice, &QAction::triggered, this, &frmCJupdate::mnuMfrPrice_Click);
    connect(mnuShowJob, &QAction::triggered, this, &frmCJupdate::mnuShowJob_Click);
    connect(F1Book2, &QAbstractItemView::clicked, this, [this] { mnuShowJob->setEnabled(true); });
    // Every cell a person edits is reformatted and rechecked by F1Book2_LeaveCell.
    connect(F1Book2, &platform::SheetView::cellEdited, this, &frmCJupdate::F1Book2_LeaveCell);

    watchBoxes();
}

frmCJupdate::~frmCJupdate() = default;

QList<QMenu*> frmCJupdate::frameMenus() const
{
    return {mnuFile, mnuEdit};
}

QList<QAction*> frmCJupdate::frameCommands() const
{
    return {mnuShowJob};
}

void frmCJupdate::SetupPartsGrid()
{
    Xwdeclr::InitSpreadLook(F1Book2);
    platform::Sheet& s = F1Book2->sheet();
    s.setColumnCount(6);
    s.setHeadings({"ID", "MFR", "Part No.", "Desc", "Qty", "Price"});
    // The widths are indexed from 0 while the sheet's columns count from 1, hence widths[col - 1].
    const double widths[] = {7.125, 5.875, 23.375, 22.25, 4.625, 8.875};
    for (int col = 1; col <= 6; ++col)
        s.setColumnWidth(col, widths[col - 1]);
    F1Book2->setStretchColumn(4);
}

// The grid is hidden and the banner shown before the query and the pricing run. The grid is shown
// again only after every row has a colour, and the edit mode then locks the columns.
void frmCJupdate::Form_Load()
{
    Xwdeclr::PlaceChildForm(this, false);
    SetupPartsGrid();
    F1Book2->hide();
    lblUpdating->show();
    db::RecordSet rs = CustomJobStore::AllParts(db::programConnection());
    Xwdeclr::FillSpreadFromRecordset(F1Book2->sheet(), rs, QStringLiteral("N"), PriceCol);
    UpdateCustomJobPartPrices();
    F1Book2->show();
    lblUpdating->hide();
    setEditMode(true);
    // The grid was laid out while hidden: once it is in place, the description column takes the
    // room the others leave, so that Price is in view.
    QTimer::singleShot(0, F1Book2, [this] { F1Book2->setStretchColumn(DescCol); });
}

void frmCJupdate::markPrice(int row, bool priced)
{
    // The range is a single cell, the row's Price cell. It is white when priced and kUnpriced
    // otherwise.
    F1Book2->sheet().setBackground({{row, PriceCol}, {row, PriceCol}}, priced ? QColor(Qt::white) : kUnpriced);
}

bool frmCJupdate::isUnpriced(int row) const
{
    return F1Book2->sheet().style(row, PriceCol).background == kUnpriced;
}

// Each row is tried in order: list price, then the padded TVN number, then the dealer price. A TVN
// row whose part number has 1 to 6 characters never reaches the dealer lookup, even when its
// padded lookup fails.
void frmCJupdate::UpdateCustomJobPartPrices()
{
    const QSqlDatabase conn = db::programConnection();
    const PriceOf oem = &CustomJobStore::ListPrice;
    const PriceOf dealer = &DealerStore::LineItemPrice;
    // The library is priced outside any proposal: before the first New Quote the price factor is
    // still 0, and would price every part at 0.
    const double factor = Xwdeclr::MarkUpFactor * (Xwdeclr::PriceFactor > 0 ? Xwdeclr::PriceFactor : 1);
    platform::Sheet& s = F1Book2->sheet();
    platform::Sheet::Batch batch(s);
    bool allPriced = true;
    for (int r = 1; r <= s.rowCount(); ++r) {
        const QString mfr = s.text(r, MfrCol).trimmed();
        const QString partNo = s.text(r, PartCol).trimmed();
        bool priced = false;
        if (const auto list = firstPrice(conn, oem, mfr, partNo)) {
            const double price = *list * factor;
            s.setText(r, PriceCol, XwFormat::number(price, "#,###.00"));
            // A list price that works out to 0 is still written to the grid, but this branch
            // leaves the row unpriced.
            priced = price != 0;
        } else if (mfr.compare("TVN", Qt::CaseInsensitive) == 0 && partNo.size() >= 1 && partNo.size() <= 6) {
            // The maker's numbers are stored with leading zeros to seven digits.
            if (const auto padded = firstPrice(conn, oem, mfr, partNo.rightJustified(7, '0'))) {
                s.setText(r, PriceCol, XwFormat::number(*padded * factor, "#,###.00"));
                priced = true;
            }
        } else if (const auto own = firstPrice(conn, dealer, mfr, partNo)) {
            // The dealer's own price is written as found, without the factor.
            s.setText(r, PriceCol, XwFormat::number(*own, "#,###.00"));
            priced = true;
        }
        markPrice(r, priced);
        // A single unpriced row is enough for the message after the loop. The message appears
        // once, however many rows failed.
        allPriced = allPriced && priced;
    }
    if (!allPriced)
        platform::msgBox("Unable to price items highlighted in yellow\nEnter a Price for these items before saving data",
                         platform::Buttons::Ok, platform::Icon::Information, "Some Parts Not Located");
}

// ID is always locked. True locks Mfr, Part No. and Desc so that only Qty and Price can be edited;
// false unlocks those three. Nothing here locks Qty or Price.
void frmCJupdate::setEditMode(bool qtyAndPrice)
{
    platform::Sheet& s = F1Book2->sheet();
    s.setColumnLocked(IdCol, true);
    for (int col = MfrCol; col <= DescCol; ++col)
        s.setColumnLocked(col, qtyAndPrice);
    mnuQtyPrice->setChecked(qtyAndPrice);
    mnuMfrPrice->setChecked(!qtyAndPrice);
}

void frmCJupdate::mnuQtyPrice_Click()
{
    setEditMode(true);
}

void frmCJupdate::mnuMfrPrice_Click()
{
    setEditMode(false);
    // Four cells back, as four Shift+Tabs would go.
    const int cols = F1Book2->sheet().columnCount();
    // This treats the grid as one run of cells. Example: with 6 columns and the active cell at row
    // 3, column 2, the run index is (3−1)×6+2−1−4 = 9, which is row 9/6+1 = 2, column 9%6+1 = 4.
    // With no active cell, the value 1 is used for both row and column.
    int cell = (std::max(1, F1Book2->activeRow()) - 1) * cols + std::max(1, F1Book2->activeCol()) - 1 - 4;
    // Going back past the first cell stops at row 1, column 1.
    cell = std::max(0, cell);
    F1Book2->setActiveCell(cell / cols + 1, cell % cols + 1);
    F1Book2->setFocus();
}

void frmCJupdate::F1Book2_LeaveCell(int row, int col)
{
    platform::Sheet& s = F1Book2->sheet();
    if (col == MfrCol) {
        // Example: "tvnx" becomes "TVN".
        s.setText(row, col, s.text(row, col).toUpper().left(3));
    } else if (col == PriceCol) {
        bool ok = false;
        const double price = platform::Sheet::readNumber(s.text(row, col).trimmed(), &ok);
        // Text that does not read as a number is left as typed, and the row turns unpriced.
        if (ok)
            s.setText(row, col, XwFormat::number(price, "#,###.00"));
        markPrice(row, ok);
    }
}

void frmCJupdate::mnuShowJob_Click()
{
    const int row = F1Book2->activeRow();
    if (row < 1)
        return;
    const db::RecordSet rs =
        CustomJobStore::Index(db::programConnection(), int(Xwdeclr::ParseAmount(F1Book2->sheet().text(row, IdCol))));
    if (!rs.isEmpty())
        platform::msgBox("Selected part belongs to job:\n\n" + XwFormat::fieldText(rs.value(db::custjobindex::JobDescrip)), platform::Buttons::Ok,
                         platform::Icon::Information);
    F1Book2->setFocus();
}

bool frmCJupdate::mnuSaveChanges_Click()
{
    const platform::Sheet& s = F1Book2->sheet();
    CustomJobStore::PartRows rows;
    // Every grid row is sent, including rows still marked unpriced. Mfr is cut to 3 characters,
    // part number to 30 and description to 50.
    for (int r = 1; r <= s.rowCount(); ++r)
        rows << QVariantList{int(Xwdeclr::ParseAmount(s.text(r, IdCol))),
                             cut(s.text(r, MfrCol), 3),
                             cut(s.text(r, PartCol), 30),
                             cut(s.text(r, DescCol), 50),
                             Xwdeclr::ParseAmount(s.text(r, QtyCol)),
                             Xwdeclr::ParseAmount(s.text(r, PriceCol))};
    try {
        CustomJobStore::ReplaceAllParts(db::programConnection(), rows);
    } catch (const db::DbError& e) {
        platform::msgBox(forms::dbErrorText(e, forms::DbErrorForm::ErrorNumberSpaceDescription)
                             + "\nencountered updating Custom Job data table\ndatabase restored to previous state.",
                         platform::Buttons::Ok, platform::Icon::Information, "Update error");
        return false;
    }
    return true;
}
