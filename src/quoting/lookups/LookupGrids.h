#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>
#include <functional>

class QComboBox;
class ServiceJob;
class QLabel;
class QPushButton;
class QSqlDatabase;
class QFont;
class QTableView;
class QWidget;
namespace db {
class RecordSet;
}
namespace platform {
class SheetView;
}

// The plain result grids of the lookups: a fixed heading row over rows of texts.
namespace LookupGrids {

// The font of a text list's heading row.
QFont headingRowFont();

// A read-only list of texts: headings (centred), column widths in twips and the alignment of
// each column's cells; the whole row is marked. With a heading row the headings are the first
// row instead, bold in the colour of a heading, and the view shows no heading of its own.
QTableView* textList(QWidget* parent, const char* name, const QStringList& headings, const QList<int>& widthsTwips,
                     const QList<Qt::Alignment>& alignments, bool headingRow = false);
// The list's rows, set in place (a heading row goes first when there are rows).
void setRows(QTableView* grid, const QList<QStringList>& rows);
int rowCount(const QTableView* grid);
QString text(const QTableView* grid, int row, int col);
// Marks the whole row and makes it the grid's current row.
void markRow(QTableView* grid, int row);

// The chosen-parts sheet of the tire and fork lookups: read-only columns (widths in characters),
// the whole row marked, hidden until there is something to choose from. The stretch column (from
// 1) gives way so that the price at the right stays in view.
platform::SheetView* partsSheet(QWidget* parent);
void setUpPartsSheet(platform::SheetView* grid, const QStringList& headings, const QList<double>& widths,
                     int stretchColumn);
// The label that takes a list's place once a value is chosen from it.
QLabel* chosenValueLabel(QWidget* parent, const char* name);
// The hidden "Item Added" label of the tire and fork lookups.
QLabel* addedLabel(QWidget* parent);

// The add side of the tire and fork lookups. "Add to Proposal" is enabled while a row of the
// sheet is chosen (so off to begin with); "Item Added" hides when the sheet gets the focus again.
void watchChosenRow(platform::SheetView* grid, QPushButton* add, QLabel* added);
// The chosen row as a pair in the job's miscellaneous parts: its part number, the
// description given, quantity 2 and the amount of its price column. False when adding is off or
// no row is chosen.
bool addChosenPair(ServiceJob& job, const platform::SheetView* grid, const QPushButton* add, const QString& description,
                   int priceColumn);
// Fills the sheet with the parts fetch reads, "Add to Proposal" off until a row is chosen. fetch
// is told whether to read list prices (in the United States) or dealer net prices (elsewhere);
// the price column then carries the mark-up. True when there are rows; false when there are none
// or the database refused (its error was shown).
bool fillPartsSheet(platform::SheetView* grid, QPushButton* add, int priceColumn,
                    const std::function<db::RecordSet(const QSqlDatabase& conn, bool listPrices)>& fetch);

// Whether a combo box's choice came from the person at it (its list or its box has the focus),
// not from its box being left with a text that names an entry.
bool choiceAtCombo(const QComboBox* combo);
// After a choice from a combo box's open list: moveOn runs once the key or click that chose has
// been dealt with. The Enter that chose is spent on the choice; left to reach the box (or the box
// the focus went to) it would move on a second time.
void moveOnAfterChoice(QComboBox* combo, const std::function<void()>& moveOn);

} // namespace LookupGrids
