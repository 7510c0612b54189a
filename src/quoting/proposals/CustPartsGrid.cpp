/*
 * Keeps keyboard movement in the parts grid on its editable columns, 1 to LastEditCol.
 * keyPressEvent applies wrapTarget to keys pressed outside an edit. closeEditor turns the hint
 * that ends an edit into the matching key and applies the same rule, so that movement does not
 * depend on whether a cell was being edited.
 */
#include "CustPartsGrid.h"

#include <QKeyEvent>

CustPartsGrid::CustPartsGrid(QWidget* parent) : platform::SheetView(nullptr, parent)
{
}

bool CustPartsGrid::wrapTarget(int key, bool shift, int& row, int& col) const
{
    // With no active cell, row 1 and column 1 are assumed.
    const int r = std::max(1, activeRow());
    const int c = std::max(1, activeCol());
    const bool forward = (key == Qt::Key_Tab && !shift) || key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool backward = key == Qt::Key_Backtab || (key == Qt::Key_Tab && shift);
    if (key == Qt::Key_End) {
        row = r;
        col = LastEditCol;
        return true;
    }
    if (c == LastEditCol && (forward || key == Qt::Key_Right)) {
        // On the last row, the cursor stays on that row.
        row = std::min(r + 1, sheet().rowCount());
        // Tab or Enter past the price starts the next row at quantity; Right goes to column 1.
        col = forward ? QtyCol : 1;
        return true;
    }
    if (c == 1 && (backward || key == Qt::Key_Left)) {
        // On row 1, the cursor stays in column 1 instead of wrapping.
        row = r > 1 ? r - 1 : 1;
        col = r > 1 ? LastEditCol : 1;
        return true;
    }
    return false;
}

void CustPartsGrid::keyPressEvent(QKeyEvent* event)
{
    int row = 0, col = 0;
    if (state() != EditingState && wrapTarget(event->key(), event->modifiers() & Qt::ShiftModifier, row, col)) {
        setActiveCell(row, col);
        return;
    }
    platform::SheetView::keyPressEvent(event);
}

void CustPartsGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Tab, Enter and Shift+Tab that end an edit move as they do outside one.
    int key = 0;
    // Enter commits through SubmitModelCache and so moves like Tab.
    if (hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::SubmitModelCache)
        key = Qt::Key_Tab;
    else if (hint == QAbstractItemDelegate::EditPreviousItem)
        key = Qt::Key_Backtab;
    int row = 0, col = 0;
    // The direction is carried by the key itself, because Backtab already means backward.
    if (key && wrapTarget(key, false, row, col)) {
        // The editor is closed with NoHint so that the base view does not make its own move as
        // well.
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        setActiveCell(row, col);
        return;
    }
    platform::SheetView::closeEditor(editor, hint);
}
