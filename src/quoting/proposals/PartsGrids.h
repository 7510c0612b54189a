#pragma once

#include <QString>
#include <optional>

class ServiceJob;
namespace platform {
class Sheet;
class SheetView;
}

// The part grids of the job windows and the catalogue prices in them.
namespace XwSupprt {

// Which list of the current job a grid fills.
enum PartsList { Recommended = 0, Additional = 1, Miscellaneous = 2 };
// Appends a part line to that list of a job.
void AddToPartsList(ServiceJob& job, int list, const QString& partLine);

// A quantity or price cell of a row the job would take that it cannot take: no number, or a
// quantity a part line cannot hold. problem says which and shows the text.
struct BadPartsCell
{
    int row = 0;
    int column = 0;
    QString problem;
};

// The number a quantity or price cell holds, as the grid reads it for its Total formula: an
// optional sign and "$", digits with commas only between groups of three, one decimal point.
// Empty (and the point alone, as a zero quantity is shown) is 0; any other text is none, so
// "1,5" or "2 ea" is never taken as some other number.
std::optional<double> ReadGridNumber(const QString& text);

// The sum of the Total column (the one after the price) of a grid that fills that list, as it
// shows: each row in cents, added. A row with a cell that SAVE refuses counts nothing.
double GridTotal(const platform::Sheet& grid, int list);
// Marks the quantity and price cells that SAVE would refuse, and unmarks those it takes again.
void MarkBadPartsCells(platform::Sheet& grid, int list);

// Appends the rows of a parts grid of the standard job window to one list of the current job
// (without emptying it first). A hidden grid reads nothing. Quantity and price are in columns 5
// and 6 (3 and 4 for the miscellaneous list); a miscellaneous row with neither part number nor
// description is skipped. Throws BadPartsCell before anything is appended.
void ReadPartsGrid(const platform::SheetView& grid, int list);
void ReadPartsGrid(ServiceJob& job, const platform::SheetView& grid, int list);
// What ReadPartsGrid would throw, without reading anything.
void CheckPartsGrid(const platform::SheetView& grid, int list);

// Restarts the current job's lists (zeroing its charges and notes) and reads columns 1 to 4 of
// the custom and special job window's grid into its miscellaneous list, skipping rows with
// neither part number nor description. Throws BadPartsCell before the job changes.
void ReadMiscPartsGrid(const platform::Sheet& grid);
void ReadMiscPartsGrid(ServiceJob& job, const platform::Sheet& grid);

// Tells of a bad cell, naming the grid (gridName) and the row, and makes the cell the grid's
// active one. The caller brings the grid's page to the front first.
void ShowBadPartsCell(platform::SheetView& grid, const QString& gridName, const BadPartsCell& bad);

} // namespace XwSupprt

namespace Xwdeclr {

// Multiplies every amount of a grid column (rows 1 to the row count) by the mark-up and the price
// factor and writes it back as "#,###.#0". Applies the factors again when called twice.
void ApplyMarkupToColumn(platform::Sheet& grid, int column);

} // namespace Xwdeclr
