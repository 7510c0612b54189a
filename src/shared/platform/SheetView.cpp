/*
 * Shows a Sheet in a QTableView and writes edits back to it. SheetTableModel translates between
 * zero-based view indexes and one-based sheet rows and columns. It serves display text, edit text,
 * colours, bold and alignment per cell, and turns the sheet's changed signal into row inserts or
 * removes, data changes or a full reset. SheetView listens to the model: shapeChanged reapplies
 * column widths, hidden columns, row heights and spans from the sheet, and dataChanged widens
 * columns so numbers fit. It also replaces Qt's next-cell handling with moveNext, so Tab and Enter
 * wrap to the next row and skip hidden columns.
 */
#include "SheetView.h"
#include "Twips.h"

#include "ColumnStretch.h"

#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <cmath>

namespace platform {

// m_rows and m_cols are the counts the view was last told; sheetChanged compares the sheet against
// them to choose between a reset and row inserts or removes.
SheetTableModel::SheetTableModel(Sheet* sheet, QObject* parent)
    : QAbstractTableModel(parent)
    , m_sheet(sheet)
    , m_rows(sheet->rowCount())
    , m_cols(sheet->columnCount())
{
    connect(sheet, &Sheet::changed, this, &SheetTableModel::sheetChanged);
}

int SheetTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int SheetTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_cols;
}

QVariant SheetTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_sheet)
        return {};
    // View row 0 is sheet row 1.
    const int row = index.row() + 1, col = index.column() + 1;
    switch (role) {
    case Qt::DisplayRole:
        return m_sheet->displayText(row, col);
    case Qt::EditRole: {
        const QString formula = m_sheet->formula(row, col);
        // A formula is edited as "=" followed by its text, the same form that setData turns back
        // into a formula.
        return formula.isEmpty() ? m_sheet->text(row, col) : '=' + formula;
    }
    case Qt::BackgroundRole: {
        const QColor c = m_sheet->style(row, col).background;
        return c.isValid() ? QVariant(c) : QVariant();
    }
    case Qt::FontRole:
        if (m_sheet->style(row, col).bold) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    case Qt::TextAlignmentRole: {
        const SheetCellStyle s = m_sheet->style(row, col);
        // Centred wins; otherwise numbers go right and texts left, both centred vertically.
        if (s.centred)
            return int(Qt::AlignCenter);
        return int((m_sheet->isNumeric(row, col) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    default:
        return {};
    }
}

bool SheetTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !m_sheet)
        return false;
    const int row = index.row() + 1, col = index.column() + 1;
    if (!m_sheet->isEditable(row, col))
        return false;
    const QString text = value.toString();
    // A lone "=" is stored as text, and a formula the sheet rejects is kept as text with its "=".
    if (text.startsWith('=') && text.size() > 1) {
        if (!m_sheet->setFormula(row, col, text.mid(1)))
            m_sheet->setText(row, col, text); // not a formula: kept as typed
    } else {
        m_sheet->setText(row, col, text);
    }
    // Emitted after the sheet has taken the value; the result is true even when a formula fell
    // back to text.
    emit cellEdited(row, col);
    return true;
}

Qt::ItemFlags SheetTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || !m_sheet)
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Locked cells come without ItemIsEditable, so the view opens no editor on them.
    if (m_sheet->isEditable(index.row() + 1, index.column() + 1))
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant SheetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (!m_sheet)
        return {};
    if (role == Qt::DisplayRole)
        return orientation == Qt::Horizontal ? m_sheet->heading(section + 1) : QString::number(section + 1);
    if (role == Qt::FontRole && orientation == Qt::Horizontal)
        return QFont(m_sheet->headingFontName(), m_sheet->headingFontSize());
    return {};
}

void SheetTableModel::sheetChanged(const QRect& block)
{
    // A sheet filled from nothing or emptied is laid out anew, which is quicker for many rows.
    if (m_sheet->columnCount() != m_cols || m_rows == 0 || m_sheet->rowCount() == 0) {
        beginResetModel();
        m_rows = m_sheet->rowCount();
        m_cols = m_sheet->columnCount();
        endResetModel();
        emit shapeChanged();
        return;
    }
    // Rows come and go at the end, without a reset: a reset would throw away the cell editor while
    // the edit that added a row below it is still being committed.
    if (const int rows = m_sheet->rowCount(); rows > m_rows) {
        // Counted from the old count: with m_rows at 10 and 12 rows now, view rows 10 and 11 are
        // inserted.
        beginInsertRows({}, m_rows, rows - 1);
        m_rows = rows;
        endInsertRows();
    } else if (rows < m_rows) {
        beginRemoveRows({}, rows, m_rows - 1);
        m_rows = rows;
        endRemoveRows();
    }
    // A block reaching row 0 or column 0 touches the headings or the layout.
    if (block.top() <= 0 || block.left() <= 0) {
        if (m_cols > 0)
            emit headerDataChanged(Qt::Horizontal, 0, m_cols - 1);
        emit shapeChanged(); // headings, widths, hidden columns, heights, spans
    }
    // Clipped to the model: block rows 0 to 5 over 4 rows give sheet rows 1 to 4, view rows 0 to
    // 3; nothing is emitted when the clip is empty.
    const int top = std::max(1, block.top()), left = std::max(1, block.left());
    const int bottom = std::min(m_rows, block.bottom()), right = std::min(m_cols, block.right());
    if (top <= bottom && left <= right)
        emit dataChanged(index(top - 1, left - 1), index(bottom - 1, right - 1));
}

// ---- View ----------------------------------------------------------------------------------------

SheetView::SheetView(Sheet* sheet, QWidget* parent)
    : QTableView(parent)
    , m_sheet(sheet ? sheet : new Sheet(0, 0, this))
    , m_model(new SheetTableModel(m_sheet, this))
{
    setModel(m_model);
    // AnyKeyPressed starts an edit on typing, and EditKeyPressed on F2.
    setEditTriggers(AnyKeyPressed | DoubleClicked | EditKeyPressed);
    setSelectionMode(SingleSelection);
    setTabKeyNavigation(true);
    setWordWrap(false);
    connect(m_model, &SheetTableModel::cellEdited, this, &SheetView::cellEdited);
    connect(m_model, &SheetTableModel::shapeChanged, this, &SheetView::applyLayout);
    // Every data change widens its columns for numbers that no longer fit.
    connect(m_model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) { fitNumbers(from.row(), to.row(), from.column(), to.column()); });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    emit activeCellChanged(current.row() + 1, current.column() + 1);
            });
    // The first layout, since shapeChanged comes only with later changes.
    applyLayout();
}

int SheetView::activeRow() const
{
    const QModelIndex i = currentIndex();
    // 0 when there is no current cell.
    return i.isValid() ? i.row() + 1 : 0;
}

int SheetView::activeCol() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() + 1 : 0;
}

void SheetView::setActiveCell(int row, int col)
{
    const QModelIndex i = m_model->index(row - 1, col - 1);
    // Cells outside the sheet are ignored.
    if (!i.isValid())
        return;
    setCurrentIndex(i);
    scrollTo(i);
}

void SheetView::setRowMarking(bool on)
{
    setSelectionBehavior(on ? SelectRows : SelectItems);
    // Reselects the current cell so the marking follows the new behaviour at once rather than at
    // the next move.
    if (currentIndex().isValid())
        selectionModel()->select(currentIndex(), QItemSelectionModel::ClearAndSelect |
                                                     (on ? QItemSelectionModel::Rows : QItemSelectionModel::NoUpdate));
}

int SheetView::characterWidth() const
{
    return int(std::ceil(Twips::characterWidth(font())));
}

void SheetView::applyLayout()
{
    for (int c = 1; c <= m_sheet->columnCount(); ++c) {
        setColumnHidden(c - 1, m_sheet->isColumnHidden(c));
        setColumnWidth(c - 1, Twips::columnWidth(this, m_sheet->columnWidth(c)));
    }
    // Runs after the sheet's widths are set, so the widening for numbers is not overwritten.
    fitNumbers(0, m_sheet->rowCount() - 1, 0, m_sheet->columnCount() - 1);
    // Row heights are in points: 12 points at 96 dpi give 16 pixels; rows without a height keep
    // the view's default.
    const double pixelsPerPoint = logicalDpiY() / 72.0;
    for (int r = 1; r <= m_sheet->rowCount(); ++r)
        if (const double h = m_sheet->rowHeight(r); h > 0)
            setRowHeight(r - 1, int(h * pixelsPerPoint));
    // Spans are cleared and set again from the sheet; spans anchored above row 1 have no view row
    // and are skipped.
    clearSpans();
    for (const SheetSpan& s : m_sheet->spans())
        if (s.anchor.row >= 1)
            setSpan(s.anchor.row - 1, s.anchor.col - 1, s.rows, s.cols);
    viewport()->update();
}

// A number is never shown cut: its column widens to hold it (texts may be cut, numbers not).
void SheetView::fitNumbers(int top, int bottom, int left, int right)
{
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics plain(font()), heavy(bold);
    // The width of a column of no characters: only the margins and grid line a cell adds around
    // its text.
    const int margins = Twips::columnWidth(this, 0);
    // View columns and rows, zero-based, clipped to the sheet.
    for (int c = std::max(0, left); c <= right && c < m_sheet->columnCount(); ++c) {
        int width = columnWidth(c);
        for (int r = std::max(0, top); r <= bottom && r < m_sheet->rowCount(); ++r) {
            if (!m_sheet->isNumeric(r + 1, c + 1))
                continue;
            const QFontMetrics& fm = m_sheet->style(r + 1, c + 1).bold ? heavy : plain;
            width = std::max(width, fm.horizontalAdvance(m_sheet->displayText(r + 1, c + 1)) + margins);
        }
        // Only ever widens; a column already wider than its numbers stays as it is.
        if (width > columnWidth(c))
            setColumnWidth(c, width);
    }
}

void SheetView::moveNext(bool backwards)
{
    const int rows = m_sheet->rowCount(), cols = m_sheet->columnCount();
    if (rows == 0 || cols == 0)
        return;
    // With no active cell the walk starts from row 1, column 1, so the first forward move lands on
    // column 2.
    int row = std::max(1, activeRow()), col = std::max(1, activeCol());
    // Steps one column at a time, wrapping to the next or previous row and stepping over hidden
    // columns; past the last or before the first cell it returns without moving, which also ends
    // the walk when every column is hidden.
    do {
        col += backwards ? -1 : 1;
        if (col > cols) {
            col = 1;
            if (++row > rows)
                return;
        } else if (col < 1) {
            col = cols;
            if (--row < 1)
                return;
        }
    } while (m_sheet->isColumnHidden(col));
    setActiveCell(row, col);
}

void SheetView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // While editing, the editor's own Enter ends the edit, then closeEditor moves on.
        if (state() == EditingState)
            return;
        moveNext(false);
        return;
    // Tab is taken from QTableView so that it wraps and skips hidden columns the same way Enter
    // does.
    case Qt::Key_Tab:
        moveNext(false);
        return;
    case Qt::Key_Backtab:
        moveNext(true);
        return;
    default:
        QTableView::keyPressEvent(event);
    }
}

void SheetView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Enter and Tab end the edit and move on; the next cell is not opened for editing.
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    // Enter commits with SubmitModelCache and Tab with EditNextItem, both moving forward; other
    // hints, such as Escape's revert, leave the active cell where it is.
    if (hint == QAbstractItemDelegate::SubmitModelCache || hint == QAbstractItemDelegate::EditNextItem)
        moveNext(false);
    else if (hint == QAbstractItemDelegate::EditPreviousItem)
        moveNext(true);
}

void SheetView::paintEvent(QPaintEvent* event)
{
    // Boxes are drawn after the grid, over the cells.
    QTableView::paintEvent(event);
    if (m_sheet->boxes().empty())
        return;
    QPainter p(viewport());
    for (const SheetBox& box : m_sheet->boxes()) {
        const QRect first = visualRect(m_model->index(box.range.first.row - 1, box.range.first.col - 1));
        const QRect last = visualRect(m_model->index(box.range.last.row - 1, box.range.last.col - 1));
        // A corner outside the model gives an empty rect, and that box is skipped.
        if (first.isNull() || last.isNull())
            continue;
        p.setPen(QPen(box.color, 2));
        // The rect from the first to the last cell, pulled in one pixel at right and bottom for
        // the 2-pixel line.
        p.drawRect(first.united(last).adjusted(0, 0, -1, -1));
    }
}

void SheetView::setStretchColumn(int col)
{
    // Sheet columns count from 1 and view columns from 0, so 0 for none arrives as -1.
    stretchColumn(this, col - 1);
}

} // namespace platform
