/*
 * Sets up the dealer line-item editor by handing DealerPartsEditor its window names, table, key,
 * columns, captions, widths and delete prompt.
 */
#include "frmDlrLineItem.h"

#include "db/DealerLineItemsTable.h"

namespace li = db::dealerlineitems;

// The column widths, in twips, follow the order of the four columns: Mfr, PartNum, Descrip and
// Price.
frmDlrLineItem::frmDlrLineItem(QWidget* parent)
    : DealerPartsEditor({"frmDlrLineItem",
                         " Dealer Line Items ",
                         {li::table, li::DealerLineItemID, {li::Mfr, li::PartNum, li::Descrip, li::Price}, {li::Descrip}},
                         "Dealer Line Item Parts and Fluids",
                         "Dealer Line Item Editor",
                         {800, 2900, 5300, 1000},
                         "Delete the line item "},
                        parent)
{
}
