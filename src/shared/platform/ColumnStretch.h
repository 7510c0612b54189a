#pragma once

#include <QList>

class QTableView;

namespace platform {

// One column of a grid takes the width the others leave in its view: it widens with the view
// and narrows down to a few characters, so that the columns right of it (a price, a total, a
// quantity) stay in view. The other columns keep their own widths. -1 as column ends it.
void stretchColumn(QTableView* view, int column);
// As above; where the view is too narrow for the stretched column's own rows, the columns that
// give way first lend it the room they keep beyond their own rows and heading, and take it back
// as the view widens.
void stretchColumn(QTableView* view, int column, const QList<int>& givingWayFirst);
// The column that stretches, or -1.
int stretchedColumn(const QTableView* view);

// The width a view needs to show every column, the stretched one at its least or at
// stretchedAtLeast pixels.
int roomForColumns(const QTableView* view, int stretched, int stretchedAtLeast = 0);

} // namespace platform
