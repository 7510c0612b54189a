#pragma once

class QAbstractItemView;
class QComboBox;

// The keys of a read-only list, alike in every window: Tab and Shift+Tab hand the focus on to
// the next control, and typing finds a row by the first column the list shows (a hidden key
// column is never searched). Sheets that are edited keep their own keys and do not use this.
namespace forms::ListKeys {

enum class Enter {
    Unchanged,     // Enter does what the view and the window do with it
    AsDoubleClick, // Enter on the current row clicks and double-clicks it, as the mouse does
};

void readOnly(QAbstractItemView* list, Enter enter = Enter::Unchanged);

// A drop-down box over a list of rows (its view already set): its list gets the keys above, and
// typing in the closed box finds by the same column as typing in the open list, choosing the row
// as the box's own typing does.
void dropDown(QComboBox* box);

} // namespace forms::ListKeys
