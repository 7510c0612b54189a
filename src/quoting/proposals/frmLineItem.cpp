/*
 * Fills a read-only grid with the dealer's own line items from the database and lets the user pick
 * one. Form_Load fills the grid once, and a click on a row copies it into the shared
 * Xwdeclr::PickedPart record. Only after ShowDlrLineQuoteMode has stored the source word and
 * resolved the target does the order button show; pressing it hands the record to that target
 * through PartHandOff, recalculates job windows, reports the outcome and closes the picker.
 * Without that call the order button stays hidden, so the only way out is EXIT.
 */
#include "frmLineItem.h"

#include "DealerStore.h"
#include "JobPicks.h"
#include "PartHandOff.h"
#include "platform/Twips.h"
#include "XwFormat.h"
#include "Xwdeclr.h"
#include "db/DbError.h"
#include "db/DealerLineItemsTable.h"
#include "forms/DbErrorBox.h"
#include "forms/ListKeys.h"
#include "forms/RecordSetModel.h"
#include "platform/ColumnStretch.h"
#include "platform/MessageBoxes.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace li = db::dealerlineitems;

namespace {

// The column order is the one grdLineItems_Click reads by index: 0 maker, 1 part number, 2
// description, 3 price.
const QStringList kHeadings{"MFR", "Part #", "Description", "Price"};

} // namespace

frmLineItem::frmLineItem(QWidget* parent) : XwChildWindow("frmLineItem", " Dealer Line Items ", parent)
{
    // The model starts from the headings alone, and Form_Load replaces its records.
    m_items = new forms::RecordSetModel(db::RecordSet(kHeadings), {}, {}, this);
    m_items->setColumnAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    grdLineItems = new QTableView(this);
    grdLineItems->setObjectName("grdLineItems");
    grdLineItems->setModel(m_items);
    grdLineItems->verticalHeader()->hide();
    grdLineItems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdLineItems->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdLineItems->setSelectionMode(QAbstractItemView::SingleSelection);
    // Enter on an item picks it, as a click does.
    forms::ListKeys::readOnly(grdLineItems, forms::ListKeys::Enter::AsDoubleClick);
    // Widths are given in twips and converted for this grid. The description column (2) then
    // stretches to take the width left over.
    const int widths[] = {450, 3200, 4600, 950};
    for (int c = 0; c < 4; ++c)
        grdLineItems->setColumnWidth(c, Twips::columnWidthTwips(grdLineItems, widths[c]));
    platform::stretchColumn(grdLineItems, 2);
    // The button is hidden and disabled: ShowDlrLineQuoteMode shows it, and the first valid row
    // click enables it.
    cmdOrder = namedButton("cmdOrder", "Add to &Order");
    cmdOrder->hide();
    // Until a row is clicked there is nothing of this list to hand on.
    cmdOrder->setEnabled(false);
    cmdExit = namedButton("cmdExit", "E&XIT");
    connect(grdLineItems, &QTableView::clicked, this, [this](const QModelIndex& i) { grdLineItems_Click(i.row()); });
    connect(cmdOrder, &QPushButton::clicked, this, &frmLineItem::cmdOrder_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmLineItem::cmdExit_Click);
    auto* main = new QVBoxLayout(this);
    main->addWidget(grdLineItems, 1);
    main->addLayout(buttonRow({cmdOrder, cmdExit}));
    watchBoxes();
}

void frmLineItem::Form_Load()
{
    Xwdeclr::PlaceChildForm(this, false);
    QVector<QVariantList> rows;
    try {
        const db::RecordSet rs = DealerStore::LineItems(Xwdeclr::DbConnection());
        for (int r = 0; r < rs.rowCount(); ++r) {
            // A null price stays an empty cell rather than a formatted zero; grdLineItems_Click
            // later parses that cell as the amount.
            const QVariant price = rs.value(r, li::Price);
            rows << QVariantList{rs.value(r, li::Mfr).toString(), rs.value(r, li::PartNum).toString(),
                                 rs.value(r, li::Descrip).toString(),
                                 price.isNull() ? QString() : XwFormat::number(price.toDouble(), "####.00")};
        }
    } catch (const db::DbError& e) {
        forms::showDbError(e, {forms::DbErrorForm::NumberSourceDescription, {}, platform::Icon::None, "DealerLineItems"});
    }
    // This also runs after a failed read, so the grid then holds the rows gathered before the
    // error, or none.
    m_items->setRecords(db::RecordSet(kHeadings, rows));
    // The maker codes stay readable in whatever font the workstation has.
    const int narrowest = grdLineItems->columnWidth(0);
    grdLineItems->resizeColumnToContents(0);
    // Taking the larger width keeps the designed width as a floor, because resizing to contents
    // alone could narrow the column for short codes.
    grdLineItems->setColumnWidth(0, std::max(narrowest, grdLineItems->columnWidth(0)));
}

void frmLineItem::ShowDlrLineQuoteMode(const QString& sourceWord)
{
    // The source word is kept for cmdOrder_Click's check on which window asked. The target is
    // resolved once, here, from that word.
    m_source = sourceWord;
    m_target = PartHandOff::target(sourceWord);
    cmdOrder->show();
}

void frmLineItem::grdLineItems_Click(int row)
{
    // An invalid index (row -1, or one past the end) changes nothing: PickedPart and the button
    // keep their state.
    if (row < 0 || row >= m_items->rowCount())
        return;
    grdLineItems->selectRow(row);
    auto text = [this, row](int c) { return m_items->text(row, c); };
    // PickedPart is shared. Each pick overwrites all five fields, and the quantity is always 1.
    PickedPartRecord& part = Xwdeclr::PickedPart;
    part.Mfr = text(0);
    part.PartNum = text(1);
    part.Descrip = text(2);
    part.Qty = 1;
    // An item without a price is handed on at 0, never at the price of an earlier pick.
    part.Price = Xwdeclr::ParseAmount(text(3));
    cmdOrder->setEnabled(true);
    if (!cmdOrder->isHidden())
        cmdOrder->setFocus();
}

void frmLineItem::cmdOrder_Click()
{
    // Only Added or Full outcomes, and only for the JobForm or JobCust source, make the receiving
    // window recalculate. Every outcome is reported, and the picker closes whatever happened.
    const PartHandOff::Outcome outcome = PartHandOff::handOver(m_target);
    if (outcome == PartHandOff::Outcome::Added || outcome == PartHandOff::Outcome::Full)
        if (m_source == PartHandOff::JobForm || m_source == PartHandOff::JobCust)
            if (PickedPartReceiver* target = PartHandOff::receiver(m_target))
                target->Recalculate();
    JobPicks::tell(outcome, m_target, *this);
    closeWindow();
}

void frmLineItem::cmdExit_Click()
{
    closeWindow();
}

void frmLineItem::escapePressed()
{
    // Escape acts as EXIT only while that button is shown.
    if (!cmdExit->isHidden())
        cmdExit_Click();
}
