/*
 * Opens the part lookups and the line-item picker for a job window, hands the picked part
 * (Xwdeclr::PickedPart) over through PartHandOff, and turns the outcome into what the clerk sees.
 * It also finds a grid's first empty row and writes the picked part into that row. handOver with a
 * target sends every outcome through tell, while handOver with a word shows only the full-grid
 * message. writePickedPart reads the shared PickedPart record, so that record must be filled
 * before the call.
 */
#include "JobPicks.h"

#include "HeldJob.h"
#include "XwChildWindow.h"
#include "platform/MessageBoxes.h"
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
    // With no picker from loadAs, quote mode is not set and the window is not shown.
    if (!picker)
        return;
    picker->ShowDlrLineQuoteMode(sourceWord);
    XwWindows::show(XwWindows::Window::frmLineItem);
}

bool handOver(const PartHandOff::Target& target, XwChildWindow& picker)
{
    return tell(PartHandOff::handOver(target), target, picker);
}

bool handOver(const QString& sourceWord)
{
    const PartHandOff::Outcome outcome = PartHandOff::handOver(PartHandOff::target(sourceWord));
    // Only a full grid is told here; a closed or absent window just returns false, as this picker
    // holds no window to close.
    if (outcome == PartHandOff::Outcome::Full)
        platform::msgBox(QStringLiteral("Can not add additional parts to this proposal"), platform::Buttons::Ok,
                         platform::Icon::Information);
    return outcome == PartHandOff::Outcome::Added;
}

bool tell(PartHandOff::Outcome outcome, const PartHandOff::Target& target, XwChildWindow& picker)
{
    using PartHandOff::Outcome;
    switch (outcome) {
    case Outcome::Added: return true;
    case Outcome::Full:
        platform::msgBox(QStringLiteral("Can not add additional parts to this proposal"), platform::Buttons::Ok,
                         platform::Icon::Information);
        return false;
    case Outcome::WindowGone:
        // The custom-job library is no job of the proposal: as with no window, nothing is said.
        if (target.word == PartHandOff::JobForm || target.word == PartHandOff::JobCust)
            HeldJob::tellGone(picker);
        return false;
    case Outcome::NoWindow: return false;
    }
    // Reached only by an outcome value outside the four cases.
    return false;
}

int findEndOfList(platform::SheetView* grid, int column)
{
    const platform::Sheet& sheet = grid->sheet();
    int row = 1;
    // Example: a grid of 10 rows with rows 1 to 3 filled stops at row 4. With all 10 filled, the
    // loop ends at 11 and the next line clamps it to 10.
    while (row <= sheet.rowCount() && !sheet.text(row, column).isEmpty())
        ++row;
    row = std::min(row, sheet.rowCount());
    // An active column below 1 (none chosen) becomes column 1.
    grid->setActiveCell(row, std::max(1, grid->activeCol()));
    return row;
}

void writePickedPart(platform::Sheet& sheet, int row, int partColumn)
{
    if (row < 1 || row > sheet.rowCount())
        return;
    const PickedPartRecord& part = Xwdeclr::PickedPart;
    // The batch is held for the four writes and ends with this scope.
    platform::Sheet::Batch batch(sheet);
    sheet.setText(row, partColumn, part.PartNum);
    sheet.setText(row, partColumn + 1, part.Descrip);
    sheet.setNumber(row, partColumn + 2, part.Qty);
    // Example: a price of 1234.5 is written as the text "1,234.50", while the quantity goes in as
    // a number.
    sheet.setText(row, partColumn + 3, XwFormat::number(part.Price, "#,###.00"));
}

} // namespace JobPicks
