#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class QWidget;
namespace platform {
class SheetView;
}

// The plain result grids of the lookups: a fixed heading row over rows of texts.
namespace LookupGrids {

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

} // namespace LookupGrids
