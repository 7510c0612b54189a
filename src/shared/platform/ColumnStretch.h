#pragma once

class QTableView;

namespace platform {

// One column of a grid takes the width the others leave in its view: it widens with the view
// and narrows down to a few characters, so that the columns right of it (a price, a total, a
// quantity) stay in view. The other columns keep their own widths. -1 as column ends it.
void stretchColumn(QTableView* view, int column);
// The column that stretches, or -1.
int stretchedColumn(const QTableView* view);

} // namespace platform
