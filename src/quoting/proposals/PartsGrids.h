#pragma once

#include <QString>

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

// Appends the rows of a parts grid of the standard job window to one list of the current job
// (without emptying it first). A hidden grid reads nothing. Quantity and price are in columns 5
// and 6 (3 and 4 for the miscellaneous list); a miscellaneous row with neither part number nor
// description is skipped. A quantity outside the 16-bit range throws std::overflow_error before
// anything is appended.
void ReadPartsGrid(const platform::SheetView& grid, int list);

// Restarts the current job's lists (zeroing its charges and notes) and reads columns 1 to 4 of
// the custom and special job window's grid into its miscellaneous list, skipping rows with
// neither part number nor description. A quantity out of range throws before the job changes.
void ReadMiscPartsGrid(const platform::Sheet& grid);

} // namespace XwSupprt

namespace Xwdeclr {

// Multiplies every amount of a grid column (rows 1 to the row count) by the mark-up and the price
// factor and writes it back as "#,###.#0". Applies the factors again when called twice.
void ApplyMarkupToColumn(platform::Sheet& grid, int column);

} // namespace Xwdeclr
