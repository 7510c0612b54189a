#pragma once
#include "PartHandOff.h"
#include "XwWindows.h"

#include <QString>

namespace platform {
class Sheet;
class SheetView;
}
class XwChildWindow;

// How a job window asks the lookups and the line-item picker for parts, and takes what they
// pick into its grid (the receiver side of PartHandOff).
namespace JobPicks {

// Opens a lookup that hands its pick back to the job window of the source word.
void openLookup(XwWindows::Window window, const QString& sourceWord);
// Opens the dealer line-item picker in quote mode for the job window of the source word.
void openLineItems(const QString& sourceWord);

// The picking side: hands Xwdeclr::PickedPart to the window the picker was opened for and tells
// the clerk what came of it. True when the part went in.
bool handOver(const PartHandOff::Target& target, XwChildWindow& picker);
// The same for the window a word names now, for a picker that holds no window of its own.
bool handOver(const QString& sourceWord);
// What a hand-off's outcome tells the clerk: a full grid, or (when the job window it was opened
// for has closed) that the job is gone, and the picker closes.
bool tell(PartHandOff::Outcome outcome, const PartHandOff::Target& target, XwChildWindow& picker);

// The first row, from 1, whose cell in the column is empty, else the row count. That row becomes
// the grid's current row, in the column the grid is on (the first when none).
int findEndOfList(platform::SheetView* grid, int column);
// Writes Xwdeclr::PickedPart into a row: part number, description, quantity and price
// ("#,###.00") in four columns from the part number's. A row outside the grid is left alone.
void writePickedPart(platform::Sheet& sheet, int row, int partColumn = 1);

} // namespace JobPicks
