#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QWidget;
namespace db {
class DbError;
}
namespace platform {
class SheetView;
}

// The plain result grids of the lookups: a fixed heading row over rows of texts.
namespace LookupGrids {

// Headings (centred), column widths in twips and the alignment of each column's cells.
void setUp(QTableWidget* grid, const QStringList& headings, const QList<int>& widthsTwips,
           const QList<Qt::Alignment>& alignments);
// Appends one row of texts, each cell aligned as its column.
int appendRow(QTableWidget* grid, const QStringList& texts);
void setRowTexts(QTableWidget* grid, int row, const QStringList& texts);
QString text(const QTableWidget* grid, int row, int col);
// Marks the whole row and makes it the grid's current row.
void markRow(QTableWidget* grid, int row);

// The chosen-parts sheet of the tire and fork lookups: read-only columns (widths in characters),
// the whole row marked, hidden until there is something to choose from.
platform::SheetView* partsSheet(QWidget* parent);
void setUpPartsSheet(platform::SheetView* grid, const QStringList& headings, const QList<double>& widths);
// The label that takes a list's place once a value is chosen from it.
QLabel* chosenValueLabel(QWidget* parent, const char* name);

// The add side of the tire and fork lookups. "Add to Proposal" is enabled while a row of the
// sheet is chosen; "Item Added" hides when the sheet gets the focus again.
void watchChosenRow(platform::SheetView* grid, QPushButton* add, QLabel* added);
// The chosen row as a pair in the current job's miscellaneous parts: its part number, the
// description given, quantity 2 and the amount of its price column. False when adding is off or
// no row is chosen.
bool addChosenPair(const platform::SheetView* grid, const QPushButton* add, const QString& description, int priceColumn);

// Whether a combo box's choice came from the person at it (its list or its box has the focus),
// not from its box being left with a text that names an entry.
bool choiceAtCombo(const QComboBox* combo);

// A failed statement, shown as its number and description.
void showDbError(const db::DbError& error);

} // namespace LookupGrids
