#pragma once
#include <atomic>
#include <QFont>
#include <QList>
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

// What the proposals list's rows make of its columns: each column's width in pixels (widened,
// text after text, to a text wider than it so far and 60 twips) and its alignment (the last
// row's text decides: right for an amount above 0 or "0").
struct QuotesGridLook
{
    QList<int> widths;
    QList<Qt::Alignment> alignments;
};
// Measures the texts in the font from columns startWidth wide, with margin (60 twips) in pixels.
// Touches no widget, so it may run on a thread of its own; columnsApart: each column on a thread
// of its own, for a long list. Once stop is set it gives up within a few hundred rows (the look
// is then of no use).
QuotesGridLook MeasureQuotesGrid(const QFont& font, int startWidth, int margin, const db::RecordSet& rs,
                                 bool columnsApart = false, const std::atomic<bool>* stop = nullptr);

// The proposals list of the recall window, as a read-only record-set model on the grid: row
// versions as text, amounts right-aligned, columns widened to their texts, the first column fixed.
// measured: what MeasureQuotesGrid made of these rows in the window's font from the grid's
// default column width; without it they are measured here.
void FillQuotesGrid(QWidget* window, QTableView* grid, db::RecordSet& rs, const QuotesGridLook* measured = nullptr);
// The arguments of MeasureQuotesGrid for the window's grid.
int QuotesGridStartWidth(const QTableView* grid);
int QuotesGridMargin();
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
