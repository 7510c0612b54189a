#include "frmLineItem.h"

#include "PartHandOff.h"
#include "Twips.h"
#include "XwFormat.h"
#include "Xwdeclr.h"
#include "db/DbError.h"
#include "db/DealerLineItemsTable.h"
#include "db/Sql.h"
#include "platform/MessageBoxes.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace li = db::dealerlineitems;

frmLineItem::frmLineItem(QWidget* parent) : XwChildWindow("frmLineItem", " Dealer Line Items ", parent)
{
    grdLineItems = new QTableWidget(0, 4, this);
    grdLineItems->setObjectName("grdLineItems");
    grdLineItems->setHorizontalHeaderLabels({"MFR", "Part #", "Description", "Price"});
    grdLineItems->verticalHeader()->hide();
    grdLineItems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdLineItems->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdLineItems->setSelectionMode(QAbstractItemView::SingleSelection);
    const int widths[] = {450, 3200, 4600, 950};
    for (int c = 0; c < 4; ++c)
        grdLineItems->setColumnWidth(c, Twips::toPixelsX(widths[c]));
    cmdOrder = namedButton("cmdOrder", "Add to &Order");
    cmdOrder->hide();
    // Until a row is clicked there is nothing of this list to hand on.
    cmdOrder->setEnabled(false);
    cmdExit = namedButton("cmdExit", "E&XIT");
    connect(grdLineItems, &QTableWidget::cellClicked, this, [this](int row, int) { grdLineItems_Click(row); });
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
    grdLineItems->setRowCount(0);
    try {
        const QSqlDatabase conn = Xwdeclr::DbConnection();
        const db::RecordSet rs = db::select(
            conn, db::sqlText(conn, "SELECT {Mfr}, {PartNum}, {Descrip}, {Price} FROM {DealerLineItems} ORDER BY {Descrip}"));
        for (int r = 0; r < rs.rowCount(); ++r) {
            grdLineItems->insertRow(r);
            const QVariant price = rs.value(r, li::Price);
            const QStringList texts{rs.value(r, li::Mfr).toString(), rs.value(r, li::PartNum).toString(),
                                    rs.value(r, li::Descrip).toString(),
                                    price.isNull() ? QString() : XwFormat::number(price.toDouble(), "####.00")};
            for (int c = 0; c < 4; ++c) {
                auto* item = new QTableWidgetItem(texts[c]);
                if (c == 3)
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                grdLineItems->setItem(r, c, item);
            }
        }
    } catch (const db::DbError& e) {
        platform::msgBox(QString::number(e.number()) + "\nDealerLineItems\n" + e.description());
    }
    // The maker codes stay readable in whatever font the workstation has.
    const int narrowest = grdLineItems->columnWidth(0);
    grdLineItems->resizeColumnToContents(0);
    grdLineItems->setColumnWidth(0, std::max(narrowest, grdLineItems->columnWidth(0)));
}

void frmLineItem::ShowDlrLineQuoteMode(const QString& sourceWord)
{
    m_source = sourceWord;
    cmdOrder->show();
}

void frmLineItem::grdLineItems_Click(int row)
{
    if (row < 0 || row >= grdLineItems->rowCount())
        return;
    grdLineItems->selectRow(row);
    auto text = [this, row](int c) { return grdLineItems->item(row, c) ? grdLineItems->item(row, c)->text() : QString(); };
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
    PartHandOff::handOver(m_source);
    if (m_source == PartHandOff::JobForm || m_source == PartHandOff::JobCust)
        if (PickedPartReceiver* target = PartHandOff::receiver(m_source))
            target->Recalculate();
    closeWindow();
}

void frmLineItem::cmdExit_Click()
{
    closeWindow();
}

void frmLineItem::escapePressed()
{
    if (!cmdExit->isHidden())
        cmdExit_Click();
}
