#include "JobPicks.h"

#include "XwFormat.h"
#include "XwWindows.h"
#include "Xwdeclr.h"
#include "links/LineItemLink.h"
#include "links/PartLookupLink.h"
#include "platform/SheetView.h"

namespace JobPicks {

void openLookup(XwWindows::Window window, const QString& sourceWord)
{
    XwWindows::showPrepared<PartLookupLink>(window, [&sourceWord](PartLookupLink& lookup) { lookup.setSourceForm(sourceWord); });
}

void openLineItems(const QString& sourceWord)
{
    auto* picker = XwWindows::loadAs<LineItemLink>(XwWindows::Window::frmLineItem);
    if (!picker)
        return;
    picker->ShowDlrLineQuoteMode(sourceWord);
    XwWindows::show(XwWindows::Window::frmLineItem);
}

int findEndOfList(platform::SheetView* grid, int column)
{
    const platform::Sheet& sheet = grid->sheet();
    int row = 1;
    while (row <= sheet.rowCount() && !sheet.text(row, column).isEmpty())
        ++row;
    row = std::min(row, sheet.rowCount());
    grid->setActiveCell(row, std::max(1, grid->activeCol()));
    return row;
}

void writePickedPart(platform::Sheet& sheet, int row, int partColumn)
{
    if (row < 1 || row > sheet.rowCount())
        return;
    const PickedPartRecord& part = Xwdeclr::PickedPart;
    platform::Sheet::Batch batch(sheet);
    sheet.setText(row, partColumn, part.PartNum);
    sheet.setText(row, partColumn + 1, part.Descrip);
    sheet.setNumber(row, partColumn + 2, part.Qty);
    sheet.setText(row, partColumn + 3, XwFormat::number(part.Price, "#,###.00"));
}

} // namespace JobPicks
