/*
 * Sets up the generic dealer parts editor for the dealer PM parts table. It passes the table's
 * key, four shown columns and their widths, two further columns, the window captions and the
 * delete prompt.
 */
#include "frmDlrPMparts.h"

#include "db/DealerPMPartsTable.h"

namespace pm = db::dealerpmparts;

frmDlrPMparts::frmDlrPMparts(QWidget* parent)
    : DealerPartsEditor({"frmDlrPMparts",
                         " Dealer Supplied PM Parts ",
                         {pm::table, pm::DealerPMPartID, {pm::MFR, pm::PartNo, pm::Descrip, pm::Price}, {pm::MFR, pm::Descrip}},
                         "Dealer Supplied PM Parts and Fluids",
                         "Dealer PM Parts Editor",
                         {800, 2875, 5050, 1000},
                         "Delete the PM part "},
                        parent)
{
}
