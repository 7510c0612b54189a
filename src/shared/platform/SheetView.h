#pragma once

#include "Sheet.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QTableView>

namespace platform {

// A sheet as a table model: view row i is sheet row i + 1, view column j sheet column j + 1;
// the heading row is the horizontal header. A text typed with a leading "=" becomes a formula.
class SheetTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SheetTableModel(Sheet* sheet, QObject* parent = nullptr);

    Sheet* sheet() const { return m_sheet; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // A person changed the cell (sheet row and column).
    void cellEdited(int row, int col);
    // Rows or columns were added or dropped: the view lays itself out again.
    void shapeChanged();

private:
    void sheetChanged(const QRect& block);

    QPointer<Sheet> m_sheet;
    int m_rows = 0;
    int m_cols = 0;
};

// The spreadsheet grid on screen. Arrows move between cells, Tab and Enter to the next cell
// (Enter first ends an edit), Shift+Tab back; typing starts an edit, F2 or a double click
// too. Locked cells and columns cannot be edited. With row marking the whole row of the
// active cell is marked.
class SheetView : public QTableView {
    Q_OBJECT
public:
    // A view over sheet (the caller keeps it), or over a sheet of its own when null.
    explicit SheetView(Sheet* sheet = nullptr, QWidget* parent = nullptr);

    Sheet& sheet() const { return *m_sheet; }

    // The active cell, in sheet rows and columns (0, 0 when there is none).
    int activeRow() const;
    int activeCol() const;
    void setActiveCell(int row, int col);

    bool rowMarking() const { return selectionBehavior() == SelectRows; }
    void setRowMarking(bool on);

    // Pixels of one character of column width, for laying out windows around the grid.
    int characterWidth() const;

    // The sheet column (from 1) that takes the width the others leave, so that the columns
    // right of it stay in view; 0 for none.
    void setStretchColumn(int col);

signals:
    // After a person changed a cell, once the sheet has been recalculated.
    void cellEdited(int row, int col);
    // The active cell moved (sheet rows and columns).
    void activeCellChanged(int row, int col);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void applyLayout();
    void fitNumbers(int top, int bottom, int left, int right);
    void moveNext(bool backwards);

    Sheet* m_sheet;
    SheetTableModel* m_model;
};

} // namespace platform
