/*
 * Holds a grid of cells for a view and keeps formula results current. Cells live in m_cells by
 * row, and each row is only as long as the columns set in it. A cell's look is an index into
 * m_styles, and a formula cell holds the index of its formula in m_recalc, which also keeps the
 * results. Each change reports itself through touch or touchBlock, which collect the changed cells
 * and a rectangle to redraw. When no Batch is open, endBatch runs at once: m_recalc recomputes
 * what depends on those cells, and changed() is emitted once.
 */
#include "Sheet.h"

#include "Rounding.h"

#include <algorithm>
#include <cmath>

namespace platform {

Sheet::Batch::Batch(Sheet& sheet)
    : m_sheet(sheet)
{
    // While the count is above zero, touch and touchBlock only collect notes.
    ++m_sheet.m_batch;
}

Sheet::Batch::~Batch()
{
    // Only the outermost batch ends the note, so nested batches give one recalculation and one
    // changed().
    if (--m_sheet.m_batch == 0)
        m_sheet.endBatch();
}

Sheet::Sheet(int rows, int cols, QObject* parent)
    : QObject(parent)
{
    // Columns first, so that the block setRowCount reports spans the new columns as well.
    setColumnCount(cols);
    setRowCount(rows);
}

Sheet::~Sheet() = default;

// ---- Size ----------------------------------------------------------------------------------------

void Sheet::setRowCount(int rows)
{
    // Negative counts read as an empty sheet.
    rows = std::max(0, rows);
    if (rows == m_rows)
        return;
    bool droppedFormulas = false;
    // Formulas on the dropped rows leave m_recalc. The loop stops at the rows actually allocated,
    // since m_cells may be shorter than m_rows.
    for (int r = rows + 1; r <= m_rows && r < int(m_cells.size()); ++r)
        for (Cell& c : m_cells[r])
            if (c.formula >= 0) {
                removeFormula(c);
                droppedFormulas = true;
            }
    // m_cells and m_rowHeights are indexed by row, with row 0 in front, so rows + 1 entries keep
    // rows 0 to rows.
    if (int(m_cells.size()) > rows + 1)
        m_cells.resize(rows + 1);
    if (int(m_rowHeights.size()) > rows + 1)
        m_rowHeights.resize(rows + 1);
    // Merges and outlines on the dropped rows go with them, or a sheet built again would show
    // those of the earlier build; those reaching into them end at the new last row.
    std::erase_if(m_spans, [rows](const SheetSpan& s) { return s.anchor.row > rows; });
    // A span reaching past the new last row is cut: anchor row 8 with 4 rows and a new count of 9
    // keeps min(4, 2) = 2 rows.
    for (SheetSpan& s : m_spans)
        s.rows = std::min(s.rows, rows - s.anchor.row + 1);
    // A span cut down to one cell merges nothing and goes.
    std::erase_if(m_spans, [](const SheetSpan& s) { return s.rows == 1 && s.cols == 1; });
    std::erase_if(m_boxes, [rows](const SheetBox& b) { return b.range.first.row > rows; });
    for (SheetBox& b : m_boxes)
        b.range.last.row = std::min(b.range.last.row, rows);
    const int before = m_rows;
    m_rows = rows;
    if (droppedFormulas || rows < before)
        recalculate(); // formulas reading the dropped rows now read empty cells
    // Covers the rows between the two counts, from column 0. Going from 10 rows to 4 gives rows 4
    // to 10; growing from 0 to 5 gives rows 0 to 5, so the headings redraw too.
    touchBlock(QRect(0, std::min(before, rows), m_cols + 1, std::abs(before - rows) + 1));
}

void Sheet::setColumnCount(int cols)
{
    cols = std::max(0, cols);
    if (cols == m_cols)
        return;
    const int before = m_cols;
    // Only shrinking touches the rows; on growth they lengthen later, as cells are set.
    if (cols < m_cols) {
        for (auto& row : m_cells) {
            for (int c = cols; c < int(row.size()); ++c)
                if (row[c].formula >= 0)
                    removeFormula(row[c]);
            if (int(row.size()) > cols)
                row.resize(cols);
        }
    }
    // New columns take Column's defaults; dropped ones lose heading, width and locks.
    m_columns.resize(cols);
    m_cols = cols;
    if (cols < before)
        recalculate();
    // Same shape as in setRowCount, turned: the columns between the two counts, from row 0 to the
    // last row.
    touchBlock(QRect(std::min(before, cols), 0, std::abs(before - cols) + 1, m_rows + 1));
}

// ---- Headings ------------------------------------------------------------------------------------

QString Sheet::heading(int col) const
{
    // A null heading means none was set. setHeading stores a null text as "", so a deliberately
    // blank heading stays blank instead of falling back to the letter.
    if (col >= 1 && col <= m_cols && !m_columns[col - 1].heading.isNull())
        return m_columns[col - 1].heading;
    return SheetFormula::columnName(col);
}

void Sheet::setHeading(int col, const QString& text)
{
    if (Column* c = growColumn(col)) {
        c->heading = text.isNull() ? QStringLiteral("") : text;
        touchBlock(QRect(col, 0, 1, 1));
    }
}

void Sheet::setHeadings(const QStringList& texts, int firstCol)
{
    // One changed() for all the headings instead of one per column.
    Batch batch(*this);
    for (int i = 0; i < texts.size(); ++i)
        setHeading(firstCol + i, texts[i]);
}

void Sheet::setHeadingFont(const QString& name, int points)
{
    m_headingFont = name;
    m_headingFontSize = points;
    // The whole heading row redraws, column 0 included.
    touchBlock(QRect(0, 0, m_cols + 1, 1));
}

// ---- Cells ---------------------------------------------------------------------------------------

Sheet::Cell& Sheet::cellAt(int row, int col)
{
    Q_ASSERT(row >= 1 && col >= 1);
    // Growing goes through setRowCount and setColumnCount, so a view hears of the new rows and
    // columns.
    if (row > m_rows)
        setRowCount(row);
    if (col > m_cols)
        setColumnCount(col);
    if (int(m_cells.size()) <= row)
        m_cells.resize(row + 1);
    auto& cells = m_cells[row];
    if (int(cells.size()) < col)
        cells.resize(std::max(col, m_cols)); // a row is usually filled from left to right
    // The reference stays valid only until this row or m_cells is resized again.
    return cells[col - 1];
}

const Sheet::Cell* Sheet::findCell(int row, int col) const
{
    // Never grows the sheet: a cell past the allocated rows, or past its row's length, reads as
    // empty (nullptr).
    if (row < 1 || col < 1 || row >= int(m_cells.size()))
        return nullptr;
    const auto& cells = m_cells[row];
    return col <= int(cells.size()) ? &cells[col - 1] : nullptr;
}

QString Sheet::text(int row, int col) const
{
    // Headings, empty cells and formulas read as they show.
    const Cell* c = row == 0 ? nullptr : findCell(row, col);
    // A plain cell gives its text as typed. For example, "1,234.5" in a cell formatted with two
    // decimals and thousands, where displayText would give "1,234.50".
    return c && c->formula < 0 ? c->text : displayText(row, col);
}

void Sheet::setText(int row, int col, const QString& text)
{
    // Row 0 writes the heading.
    if (row == 0) {
        setHeading(col, text);
        return;
    }
    if (row < 1 || col < 1)
        return;
    Cell& c = cellAt(row, col);
    if (c.formula >= 0)
        removeFormula(c);
    c.text = text;
    // numeric tells whether the text read as a number; number is 0 when it did not.
    c.number = readNumber(text, &c.numeric);
    holdWholeNumber(c);
    touch(row, col, true);
}

void Sheet::holdWholeNumber(Cell& cell) const
{
    const SheetNumberFormat& format = m_styles[cell.style].format;
    // Only a numeric cell of Number format with no decimals is changed. The check happens as
    // content goes in, so a later change of format leaves a held number as it is.
    if (!cell.numeric || format.kind != SheetNumberFormat::Kind::Number || format.decimals != 0)
        return;
    // Rounded here, once, so that what the cell shows, what its formulas read and what its text
    // gives a reader agree. The default rounding mode takes halves to the even number.
    const double whole = std::nearbyint(cell.number);
    // A whole number keeps its text as typed, such as "1,234".
    if (whole == cell.number)
        return;
    cell.number = whole;
    // With 2.5 the cell then holds 2 and the text "2".
    cell.text = formatNumber(whole, format);
}

void Sheet::setNumber(int row, int col, double value)
{
    if (row < 1 || col < 1)
        return;
    Cell& c = cellAt(row, col);
    if (c.formula >= 0)
        removeFormula(c);
    // Uses 15 significant digits, so 0.1 gives "0.1" rather than the double's full expansion.
    c.text = QString::number(value, 'g', 15);
    c.number = value;
    c.numeric = true;
    holdWholeNumber(c);
    touch(row, col, true);
}

double Sheet::number(int row, int col) const
{
    const SheetValue v = value(row, col);
    // An error result reads as 0.
    return v.isError() ? 0 : v.number;
}

SheetValue Sheet::value(int row, int col) const
{
    return read(row, col);
}

SheetValue Sheet::read(int row, int col) const
{
    const Cell* c = findCell(row, col);
    if (!c)
        return {};
    // The result m_recalc kept from the last recalculation, not a fresh evaluation.
    if (c->formula >= 0)
        return m_recalc.value(c->formula);
    // A text that is no number reads as 0.
    return {c->numeric ? c->number : 0.0};
}

bool Sheet::isNumeric(int row, int col) const
{
    const Cell* c = findCell(row, col);
    // A formula counts as numeric whatever its result, errors included.
    return c && (c->formula >= 0 || c->numeric);
}

QString Sheet::displayText(int row, int col) const
{
    if (row == 0)
        return heading(col);
    const Cell* c = findCell(row, col);
    if (!c)
        return {};
    const SheetNumberFormat& format = m_styles[c->style].format;
    // Formula results always go through formatNumber, so in General format they show up to 15
    // significant digits; an error shows its text.
    if (c->formula >= 0) {
        const SheetValue& v = m_recalc.value(c->formula);
        return v.isError() ? v.error : formatNumber(v.number, format);
    }
    // A number typed into a General cell shows as typed; a Number format rewrites it.
    if (c->numeric && format.kind == SheetNumberFormat::Kind::Number)
        return formatNumber(c->number, format);
    return c->text;
}

QString Sheet::formatNumber(double value, const SheetNumberFormat& format)
{
    if (format.kind == SheetNumberFormat::Kind::General)
        return QString::number(value, 'g', 15);
    // Rounded before the sign is taken, so -0.004 at two decimals rounds to -0.0. That is not
    // below zero, so it shows "0.00" without a minus.
    const double rounded = roundHalfAway(value, format.decimals);
    // The digits without the sign, so commas go in among digits only.
    QString fixed = QString::number(std::fabs(rounded), 'f', format.decimals);
    if (format.thousands) {
        qsizetype point = fixed.indexOf('.');
        if (point < 0)
            point = fixed.size();
        // Commas go in every three digits, working leftwards from the point and stopping before
        // the first digit. "1234567.50" becomes "1234,567.50" and then "1,234,567.50"; "123456"
        // gets one comma, at 3.
        for (qsizetype p = point - 3; p > 0; p -= 3)
            fixed.insert(p, ',');
    }
    return rounded < 0 ? '-' + fixed : fixed;
}

namespace {
// A plain decimal ("1,234.50") of up to 15 digits, read exactly as the full reader would: the
// digits as a whole number divided by a power of ten, both exact in a double. False when the
// text needs the full reader (exponent, more digits) or is no number.
bool readPlainDecimal(QStringView s, double& value)
{
    static constexpr double powers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8,
                                        1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    qint64 mantissa = 0;
    int digits = 0, decimals = 0;
    bool point = false;
    for (QChar c : s) {
        if (c >= '0' && c <= '9') {
            // More than 15 digits might not fit a double exactly, so the full reader takes over.
            if (++digits > 15)
                return false;
            mantissa = mantissa * 10 + (c.unicode() - '0');
            if (point)
                ++decimals;
        } else if (c == '.' && !point) {
            point = true;
        } else if (c != ',' || point) {
            return false;
        }
    }
    // A lone point or comma holds no digits.
    if (digits == 0)
        return false;
    // For "1,234.50": mantissa 123450 with two decimals, so 123450 / 1e2 = 1234.5.
    value = double(mantissa) / powers[decimals];
    return true;
}

// Commas stand only between groups of three digits of the whole part ("1,234,567"): "1,5" is
// no number, rather than 15.
bool commasGroupThousands(QStringView s)
{
    // A sign may still stand here when readNumber took none, as in "+1,234".
    if (s.startsWith('+') || s.startsWith('-'))
        s = s.mid(1);
    qsizetype end = 0;
    // The whole part ends at the point or an exponent.
    while (end < s.size() && s[end] != '.' && s[end] != 'e' && s[end] != 'E')
        ++end;
    if (s.mid(end).contains(','))
        return false;
    const QStringView whole = s.left(end);
    const qsizetype first = whole.indexOf(',');
    if (first < 0)
        return true;
    // The first group holds one to three characters, so "1234,567" fails.
    if (first < 1 || first > 3)
        return false;
    // Every fourth place from the first comma must be a comma with three characters after it.
    // "1,234,567" passes at 1 and 5; "1,5" fails because 1 + 4 passes its length; "12,34,567"
    // fails at 6.
    for (qsizetype at = first; at < whole.size(); at += 4)
        if (whole[at] != ',' || at + 4 > whole.size())
            return false;
    return true;
}
} // namespace

double Sheet::readNumber(const QString& text, bool* ok)
{
    // A leading '-' and then '$' are taken off, so "-$12" reads -12.
    QStringView s = QStringView(text).trimmed();
    bool negative = false;
    if (s.startsWith('-')) {
        negative = true;
        s = s.mid(1);
    }
    if (s.startsWith('$'))
        s = s.mid(1);
    bool good = false;
    double v = 0;
    // Once a '-' was taken, another sign is refused, so "--5" is no number, while "$-12" passes
    // here and reads -12.
    if (!s.isEmpty() && (s[0].isDigit() || s[0] == '.' || (!negative && (s[0] == '+' || s[0] == '-')))
        && commasGroupThousands(s)) {
        // Plain decimals take the exact path. Texts with commas lose them before the full reader;
        // the rest (exponents, more than 15 digits, a leading '+') go to it as they are.
        if (readPlainDecimal(s, v))
            good = true;
        else if (s.contains(','))
            v = s.toString().remove(',').toDouble(&good);
        else
            v = s.toDouble(&good);
    }
    if (ok)
        *ok = good;
    // Text that fails gives 0 with ok false.
    return good ? (negative ? -v : v) : 0.0;
}

// ---- Formulas ------------------------------------------------------------------------------------

bool Sheet::setFormula(int row, int col, const QString& formula)
{
    if (row < 1 || col < 1)
        return false;
    // Parsed before the cell is touched, so a bad formula neither grows the sheet nor removes what
    // the cell held.
    SheetFormula parsed(formula);
    if (!parsed.isValid()) {
        m_formulaError = parsed.errorText();
        return false;
    }
    m_formulaError.clear();
    Cell& c = cellAt(row, col);
    if (c.formula >= 0)
        removeFormula(c);
    // The cell keeps only the index; m_recalc holds the formula and its result.
    c.formula = m_recalc.add(std::move(parsed), row, col);
    c.text.clear();
    // numeric stays false for formula cells, since isNumeric and read test the formula first.
    c.numeric = false;
    touch(row, col, true);
    return true;
}

QString Sheet::formula(int row, int col) const
{
    const SheetFormula* f = formulaOf(row, col);
    return f ? f->text() : QString();
}

const SheetFormula* Sheet::formulaOf(int row, int col) const
{
    const Cell* c = findCell(row, col);
    return c && c->formula >= 0 ? &m_recalc.formula(c->formula) : nullptr;
}

void Sheet::removeFormula(Cell& cell)
{
    // formula = -1 is what marks a cell as having no formula for every reader in this class.
    m_recalc.remove(cell.formula);
    cell.formula = -1;
}

void Sheet::recalculate()
{
    // The batch ends at return unless an outer one is open, so the full pass runs then or when the
    // outer batch ends.
    Batch batch(*this);
    m_recalcAll = true;
}

// ---- Clearing ------------------------------------------------------------------------------------

void Sheet::clearData(const SheetRange& block)
{
    Batch batch(*this);
    // Never grows the sheet: rows and cells past those allocated are already empty. Rows and
    // columns below 1 are skipped, so the headings stay.
    const int lastRow = std::min(block.last.row, int(m_cells.size()) - 1);
    for (int r = std::max(1, block.first.row); r <= lastRow; ++r) {
        auto& cells = m_cells[r];
        const int lastCol = std::min(block.last.col, int(cells.size()));
        for (int c = std::max(1, block.first.col); c <= lastCol; ++c) {
            Cell& cell = cells[c - 1];
            if (cell.formula >= 0)
                removeFormula(cell);
            // Only cells that held something are noted for recalculation, and their style stays.
            if (!cell.text.isEmpty() || cell.numeric) {
                cell.text.clear();
                cell.number = 0;
                cell.numeric = false;
                m_dirtyCells.push_back(key(r, c));
            }
        }
    }
    // The whole block redraws, including any part beyond the allocated cells.
    touchBlock(QRect(block.first.col, block.first.row, block.last.col - block.first.col + 1,
                     block.last.row - block.first.row + 1));
}

// ---- Look ----------------------------------------------------------------------------------------

quint16 Sheet::styleIndex(const SheetCellStyle& style)
{
    // Equal styles share one entry, found by a linear search. Entries are never removed, so an
    // index a cell holds stays valid.
    for (size_t i = 0; i < m_styles.size(); ++i)
        if (m_styles[i] == style)
            return quint16(i);
    m_styles.push_back(style);
    return quint16(m_styles.size() - 1);
}

SheetCellStyle Sheet::style(int row, int col) const
{
    const Cell* c = findCell(row, col);
    // A cell never set has the default style, entry 0.
    return c ? m_styles[c->style] : SheetCellStyle{};
}

void Sheet::setStyle(int row, int col, const SheetCellStyle& style)
{
    if (row < 1 || col < 1)
        return;
    cellAt(row, col).style = styleIndex(style);
    // A change of look redraws the cell but recalculates nothing.
    touch(row, col, false);
}

void Sheet::setStyle(const SheetRange& block, const SheetCellStyle& style)
{
    // One changed() for the whole block; every cell in it is created, empty ones too.
    Batch batch(*this);
    for (int r = block.first.row; r <= block.last.row; ++r)
        for (int c = block.first.col; c <= block.last.col; ++c)
            setStyle(r, c, style);
}

namespace {
template <typename Change>
void changeStyles(Sheet& sheet, const SheetRange& block, Change change)
{
    Sheet::Batch batch(sheet);
    for (int r = block.first.row; r <= block.last.row; ++r)
        for (int c = block.first.col; c <= block.last.col; ++c) {
            // Read, change, write, so the other parts of each cell's style remain.
            SheetCellStyle s = sheet.style(r, c);
            change(s);
            sheet.setStyle(r, c, s);
        }
}
} // namespace

void Sheet::setFormat(const SheetRange& block, const SheetNumberFormat& format)
{
    changeStyles(*this, block, [&](SheetCellStyle& s) { s.format = format; });
}

void Sheet::setBackground(const SheetRange& block, const QColor& color)
{
    changeStyles(*this, block, [&](SheetCellStyle& s) { s.background = color; });
}

void Sheet::setBold(const SheetRange& block, bool on)
{
    changeStyles(*this, block, [&](SheetCellStyle& s) { s.bold = on; });
}

void Sheet::setCentred(const SheetRange& block, bool on)
{
    changeStyles(*this, block, [&](SheetCellStyle& s) { s.centred = on; });
}

void Sheet::setLocked(const SheetRange& block, bool on)
{
    changeStyles(*this, block, [&](SheetCellStyle& s) { s.locked = on; });
}

QColor Sheet::colorFromBgr(quint32 bgr)
{
    // The low byte is red: 0x0000FF gives red 255, green 0, blue 0.
    return QColor(int(bgr & 0xff), int((bgr >> 8) & 0xff), int((bgr >> 16) & 0xff));
}

Sheet::Column* Sheet::growColumn(int col)
{
    // Column 0 has no settings.
    if (col < 1)
        return nullptr;
    if (col > m_cols)
        setColumnCount(col);
    return &m_columns[col - 1];
}

// Columns past the last read as the default.
template <class T>
T Sheet::columnSetting(int col, T Column::*setting, T outside) const
{
    return col >= 1 && col <= m_cols ? m_columns[col - 1].*setting : outside;
}

// A setting that changes how the column looks: grows the sheet and repaints the column.
template <class T>
void Sheet::setShownColumnSetting(int col, T Column::*setting, T value)
{
    if (Column* c = growColumn(col)) {
        c->*setting = value;
        // Repaints the column from the heading row down.
        touchBlock(QRect(col, 0, 1, m_rows + 1));
    }
}

double Sheet::columnWidth(int col) const { return columnSetting(col, &Column::width, DefaultColumnWidth); }
void Sheet::setColumnWidth(int col, double characters) { setShownColumnSetting(col, &Column::width, characters); }
bool Sheet::isColumnHidden(int col) const { return columnSetting(col, &Column::hidden, false); }
void Sheet::setColumnHidden(int col, bool hidden) { setShownColumnSetting(col, &Column::hidden, hidden); }
bool Sheet::isColumnLocked(int col) const { return columnSetting(col, &Column::locked, false); }

void Sheet::setColumnLocked(int col, bool locked)
{
    // Locking changes no look, so nothing is redrawn and no changed() comes.
    if (Column* c = growColumn(col))
        c->locked = locked;
}

bool Sheet::isEditable(int row, int col) const
{
    // Row 0, column 0 and anything outside the sheet are never editable.
    if (row < 1 || col < 1 || row > m_rows || col > m_cols)
        return false;
    const Cell* c = findCell(row, col);
    // Either lock is enough: an unlocked cell in a locked column stays fixed.
    return !isColumnLocked(col) && !(c && m_styles[c->style].locked);
}

double Sheet::rowHeight(int row) const
{
    // 0 means the default height, also for rows never set.
    return row >= 0 && row < int(m_rowHeights.size()) ? m_rowHeights[row] : 0.0;
}

void Sheet::setRowHeight(int row, double points)
{
    // Row 0, the heading row, may take a height too.
    if (row < 0)
        return;
    if (row > m_rows)
        setRowCount(row);
    if (int(m_rowHeights.size()) <= row)
        m_rowHeights.resize(row + 1, 0.0);
    m_rowHeights[row] = points;
    touchBlock(QRect(0, row, m_cols + 1, 1));
}

void Sheet::addBox(const SheetRange& range, const QColor& color)
{
    // A box is kept as given, not clipped to the sheet.
    m_boxes.push_back({range, color});
    touchBlock(QRect(range.first.col, range.first.row, range.last.col - range.first.col + 1,
                     range.last.row - range.first.row + 1));
}

void Sheet::addSpan(int row, int col, int rows, int cols)
{
    // At most one span per anchor: a new one replaces the old.
    std::erase_if(m_spans, [&](const SheetSpan& s) { return s.anchor == SheetRef{row, col}; });
    // A size of 1 by 1 or less only removes the span.
    if (rows > 1 || cols > 1)
        m_spans.push_back({{row, col}, std::max(1, rows), std::max(1, cols)});
    // Redraws from column 0 to the span's last column: an anchor at row 3, column 2 with 3 columns
    // gives QRect(0, 3, 5, 1), columns 0 to 4.
    touchBlock(QRect(0, row, col + cols, rows)); // the view lays out its spans again
}

const SheetSpan* Sheet::spanAt(int row, int col) const
{
    // The first span covering the cell wins, the anchor cell included.
    for (const SheetSpan& s : m_spans)
        if (row >= s.anchor.row && row < s.anchor.row + s.rows && col >= s.anchor.col && col < s.anchor.col + s.cols)
            return &s;
    return nullptr;
}

// ---- Change notes --------------------------------------------------------------------------------

void Sheet::touch(int row, int col, bool contentChanged)
{
    // Once a full pass is due, single cells need no note.
    if (contentChanged && !m_recalcAll) {
        m_dirtyCells.push_back(key(row, col));
        // Many changed cells: one pass over every formula is cheaper than following each.
        if (m_dirtyCells.size() > 4 * m_recalc.count() + 4096) {
            // With m_recalc.count() at 10, the switch comes at the 4137th noted cell.
            m_recalcAll = true;
            m_dirtyCells.clear();
        }
    }
    // The redraw block grows to the bounding rectangle of every touched cell.
    m_dirtyBlock |= QRect(col, row, 1, 1);
    // Outside a Batch, each change ends its own note at once.
    if (m_batch == 0)
        endBatch();
}

void Sheet::touchBlock(const QRect& block)
{
    // A block of zero width or height, such as a span of no rows, is ignored.
    if (block.isEmpty())
        return;
    m_dirtyBlock |= block;
    if (m_batch == 0)
        endBatch();
}

SheetRecalculation::Cells Sheet::recalculationCells() const
{
    // m_recalc reads the sheet only through these two callbacks and the sheet's size. The first
    // gives a cell's formula index (-1 for none or outside the allocated cells); the second gives
    // its current value.
    return {[this](int row, int col) {
                const Cell* c = findCell(row, col);
                return c ? c->formula : -1;
            },
            [this](int row, int col) { return read(row, col); }, m_rows, m_cols};
}

void Sheet::endBatch()
{
    ++m_batch; // changes made while recalculating join this note
    std::vector<quint64> cells;
    // Takes the noted cells and leaves the list empty for notes made from here on.
    cells.swap(m_dirtyCells);
    // The recalculation returns the block of changed results, which joins the redraw block.
    if (m_recalcAll)
        m_dirtyBlock |= m_recalc.recalculate({}, true, recalculationCells());
    else if (!cells.empty())
        m_dirtyBlock |= m_recalc.recalculate(cells, false, recalculationCells());
    // The pass has run, so a full recalculation is no longer due.
    m_recalcAll = false;
    --m_batch;
    // The block is taken and reset before the signal, so a slot that changes the sheet starts a
    // note of its own.
    const QRect block = m_dirtyBlock;
    m_dirtyBlock = QRect();
    if (!block.isEmpty())
        emit changed(block);
}

} // namespace platform
