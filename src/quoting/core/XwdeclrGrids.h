#pragma once
#include <QString>

#include "db/RecordSet.h"

class QListWidget;
class QTableView;
class QTableView;
class QWidget;
namespace platform {
class Sheet;
class SheetView;
}

// Grid and list fillers of the windows.
namespace Xwdeclr {

// Spreadsheet grids are sheets: rows and columns counted from 1, row 0 the headings. The
// fillers write values as text (null as empty), which the sheet also reads as numbers.
void FillSpreadFromRecordset(platform::Sheet& grid, db::RecordSet& rs, const QString& noTidy, int moneyColumn);
void FillBookFromRecordset(platform::Sheet& grid, db::RecordSet& rs, const QString& noTidy, int moneyColumn);
// Appends the records from the grid's last row on (it must be empty); one empty row stays below.
void AppendGridRows(platform::Sheet& grid, db::RecordSet& rs);
// Description grid: every field of every record, field f in column f + 1 from row 1, tidied as
// a description when tidy and not a number.
void FillDescGrid(QWidget* unused, platform::Sheet& grid, db::RecordSet& rs, bool tidy);
void InitSpreadLook(platform::SheetView* grid);
void SetPartsGridHeader(platform::Sheet& grid, int unused = 0);
void SpreadCellNoOp(platform::Sheet& grid, int col, int row);
void SetKitGridHeader(platform::Sheet& grid);

// The proposals list of the recall window, as a read-only record-set model on the grid: row
// versions as text, amounts right-aligned, columns widened to their texts, the first column fixed.
void FillQuotesGrid(QWidget* window, QTableView* grid, db::RecordSet& rs);
void SetContactsGridHeader(QTableView* grid);
void SetTrucksGridHeader(QTableView* grid);

// A list box with one line per record, fields separated by tabs and aligned in columns gap
// characters apart (at least 2; the caller's gap is raised too). Lines whose first field is
// empty are left out.
void FillTabbedList(QWidget* window, QListWidget* list, db::RecordSet& rs, int& gap);
// Saves the window's font, gives the window the list's font and returns the average width of a
// letter in it, in pixels.
double MeasureListFont(QWidget* window, QListWidget* list);
void RestoreFormFont(QWidget* window);

} // namespace Xwdeclr
