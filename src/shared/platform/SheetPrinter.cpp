/*
 * Prints a sheet onto a page canvas. printSheet sets orientation and paper size; a Layout then
 * works out the printed block, its visible columns and a font small enough for their total width
 * to fit the page. Rows are split into pages by height. Each page gets its header codes, an
 * optional heading row, the rows with fills, grid, spans and fitted text, the sheet's coloured
 * boxes, and its footer codes. The canvas font is saved before the print and restored after it.
 */
#include "SheetPrinter.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// A piece of header or footer text printed in one weight.
struct Run {
    QString text;
    bool bold = false;
};
// One printed header or footer line: left, centred and right parts.
struct CodeLine {
    QList<Run> parts[3];
};

// Expands a header or footer code string for one page. &L, &C and &R choose the part that text
// goes to, &B toggles bold, &P and &N insert the page number and page count, and "&&" is a literal
// "&". Any other code is kept as typed, and a trailing lone "&" prints as itself. Each CR, LF or
// CRLF starts a new line, while the current part and bold state carry over to it. Empty codes give
// no lines.
QList<CodeLine> parseCodes(const QString& codes, int page, int pages)
{
    QList<CodeLine> lines;
    if (codes.isEmpty())
        return lines;
    lines.append(CodeLine());
    int part = 0;
    bool bold = false;
    // Adjacent text of the same weight is merged into one run, so a part splits into new runs only
    // where bold changes.
    auto put = [&](const QString& text) {
        QList<Run>& runs = lines.last().parts[part];
        if (!runs.isEmpty() && runs.last().bold == bold)
            runs.last().text += text;
        else
            runs.append(Run{text, bold});
    };
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const QChar c = codes[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < codes.size() && codes[i + 1] == '\n')
                ++i;
            lines.append(CodeLine());
            continue;
        }
        if (c != '&' || i + 1 >= codes.size()) {
            put(QString(c));
            continue;
        }
        const QChar code = codes[++i].toUpper();
        if (code == 'L')
            part = 0;
        else if (code == 'C')
            part = 1;
        else if (code == 'R')
            part = 2;
        else if (code == 'B')
            bold = !bold;
        else if (code == 'P')
            put(QString::number(page));
        else if (code == 'N')
            put(QString::number(pages));
        else if (code == '&')
            put(QStringLiteral("&"));
        else
            put(QString('&') + codes[i]);
    }
    return lines;
}

// Holds the geometry for one print: the constructor fixes the block, the visible columns and the
// font, paginate() splits rows into pages, and run() draws them. Column i of m_cols sits at m_x[i]
// with width m_widths[i], measured from the page's left edge.
class Layout {
public:
    // How much smaller a text too wide for its cell may print.
    static constexpr double MinShrink = 0.7;

    Layout(const Sheet& sheet, PageCanvas& canvas, const SheetPrintOptions& options)
        : m_sheet(sheet)
        , m_canvas(canvas)
        , m_options(options)
    {
        // With no block in the options the whole sheet prints. A given block is clamped to the
        // sheet's last row and column.
        const SheetRange all{{1, 1}, {sheet.rowCount(), sheet.columnCount()}};
        m_block = options.block.value_or(all);
        m_block.last.row = std::min(m_block.last.row, sheet.rowCount());
        m_block.last.col = std::min(m_block.last.col, sheet.columnCount());
        m_font = options.font;
        for (int c = m_block.first.col; c <= m_block.last.col; ++c)
            if (!sheet.isColumnHidden(c))
                m_cols.append(c);
        measure();
        const double total = m_x.isEmpty() ? 0 : m_x.last() + m_widths.last();
        // Columns wider than the page shrink the font in proportion, never below 4 points: a total
        // of 1.5 page widths at 10 points gives 6.67 points. measure() then runs again because
        // column widths depend on the character width.
        if (total > canvas.scaleWidth()) {
            m_font.size = std::max(4.0, m_font.size * canvas.scaleWidth() / total);
            measure();
        }
    }

    void measure()
    {
        m_canvas.setFont(m_font);
        // Column widths are counted in characters and measured with the width of "0". Padding of a
        // third of that width goes on each side of every column.
        const double charWidth = m_canvas.textWidth(QStringLiteral("0"));
        m_pad = charWidth / 3;
        m_lineHeight = m_canvas.textHeight() * 1.25;
        m_x.clear();
        m_widths.clear();
        double x = 0;
        for (int c : m_cols) {
            const double w = m_sheet.columnWidth(c) * charWidth + 2 * m_pad;
            m_x.append(x);
            m_widths.append(w);
            x += w;
        }
    }

    double rowHeight(int row) const
    {
        const double points = m_sheet.rowHeight(row);
        // A positive sheet height in points is converted with TwipsPerPoint and scaled by the same
        // factor the font was shrunk by; zero means the default line height. Row 0 is the heading
        // row.
        return points > 0 ? points * PageCanvas::TwipsPerPoint * m_font.size / m_options.font.size : m_lineHeight;
    }

    double codesHeight(const QString& codes) const
    {
        // Only the number of lines matters here, and it does not depend on the page values passed.
        return parseCodes(codes, 1, 1).size() * m_lineHeight;
    }

    // First rows of the pages.
    QList<int> paginate() const
    {
        // top reserves room for the header, a half-line gap after it and the heading row; bottom
        // reserves room for the footer and its gap.
        QList<int> starts{m_block.first.row};
        const double top = codesHeight(m_options.header) + (m_options.header.isEmpty() ? 0 : m_lineHeight / 2)
            + (m_options.headings ? rowHeight(0) : 0);
        const double bottom = m_canvas.scaleHeight() - codesHeight(m_options.footer)
            - (m_options.footer.isEmpty() ? 0 : m_lineHeight / 2);
        double y = top;
        for (int r = m_block.first.row; r <= m_block.last.row; ++r) {
            const double h = rowHeight(r);
            // The y > top test keeps at least one row on every page. A row taller than the free
            // space starts a new page only if something is already on the current one; otherwise
            // it is placed and overflows.
            if (y + h > bottom && y > top) {
                starts.append(r);
                y = top;
            }
            y += h;
        }
        return starts;
    }

    void printCodes(const QString& codes, double y, int page, int pages)
    {
        // Each part is measured first, using each run's weight, so it can be placed at the left
        // edge, centred, or ending at the right edge.
        for (const CodeLine& line : parseCodes(codes, page, pages)) {
            for (int part = 0; part < 3; ++part) {
                double width = 0;
                for (const Run& run : line.parts[part]) {
                    m_canvas.setFontBold(run.bold);
                    width += m_canvas.textWidth(run.text);
                }
                double x = part == 0 ? 0 : part == 1 ? (m_canvas.scaleWidth() - width) / 2 : m_canvas.scaleWidth() - width;
                for (const Run& run : line.parts[part]) {
                    m_canvas.setFontBold(run.bold);
                    m_canvas.setCurrentPosition(x, y);
                    m_canvas.printText(run.text, false);
                    x += m_canvas.textWidth(run.text);
                }
            }
            y += m_lineHeight;
        }
        // setFontBold changed the canvas font, so the layout font is set back.
        m_canvas.setFont(m_font);
    }

    // The text in the current font, made smaller when it is wider than width and cut with a
    // mark when it does not fit even so: a cut serial or part number would read as another.
    QString fitted(QString text, double width)
    {
        // Leaves the canvas at whatever size it settled on. printRow measures the result in that
        // size and restores m_font afterwards.
        const double full = m_canvas.textWidth(text);
        if (full <= width)
            return text;
        // Font sizes go in whole twips; widths do not shrink quite in proportion.
        const double size = m_canvas.fontSize(), step = 1 / PageCanvas::TwipsPerPoint;
        // Starts at the proportional estimate rounded down to a whole twip, then steps down one
        // twip at a time. It stops when the text fits or the size would drop below MinShrink of
        // the starting size.
        for (double points = std::floor(size * width / full / step) * step; points >= size * MinShrink; points -= step) {
            m_canvas.setFontSize(points);
            if (m_canvas.textWidth(text) <= width)
                return text;
        }
        m_canvas.setFontSize(size * MinShrink);
        const QString mark = QStringLiteral("\u2026");
        // At the smallest size, characters are dropped from the end until the text plus "…" fits;
        // if nothing fits, only the mark is returned.
        while (!text.isEmpty() && m_canvas.textWidth(text + mark) > width)
            text.chop(1);
        return text + mark;
    }

    void printRow(int row, double y)
    {
        // Row 0 draws the column headings: no spans or styles, always a grey box, and bold,
        // centred text.
        const double h = rowHeight(row);
        for (int i = 0; i < m_cols.size(); ++i) {
            const int col = m_cols[i];
            double width = m_widths[i];
            const SheetSpan* span = row > 0 ? m_sheet.spanAt(row, col) : nullptr;
            // Cells covered by a span, other than its anchor, are skipped. The anchor's width
            // grows over the following visible columns up to anchor.col + cols, so hidden columns
            // inside a span add no width.
            if (span && !(span->anchor == SheetRef{row, col}))
                continue; // drawn with its anchor
            if (span)
                for (int j = i + 1; j < m_cols.size() && m_cols[j] < span->anchor.col + span->cols; ++j)
                    width += m_widths[j];
            const SheetCellStyle style = row > 0 ? m_sheet.style(row, col) : SheetCellStyle{};
            if (style.background.isValid())
                m_canvas.fillBox(m_x[i], y, width, h, style.background);
            if (m_options.gridLines || row == 0) {
                m_canvas.setForeColor(QColor(160, 160, 160));
                m_canvas.drawBox(m_x[i], y, width, h);
                m_canvas.setForeColor(Qt::black);
            }
            const QString shown = m_sheet.displayText(row, col);
            if (shown.isEmpty())
                continue;
            // Text is bold for headings and bold cells. It is centred for headings and centred
            // cells, right-aligned for numeric cells, and otherwise left-aligned after the
            // padding. Vertically it is centred in the row height.
            m_canvas.setFontBold(row == 0 || style.bold);
            const QString text = fitted(shown, width - 2 * m_pad);
            const double textWidth = m_canvas.textWidth(text);
            double x = m_x[i] + m_pad;
            if (row == 0 || style.centred)
                x = m_x[i] + (width - textWidth) / 2;
            else if (m_sheet.isNumeric(row, col))
                x = m_x[i] + width - m_pad - textWidth;
            m_canvas.setCurrentPosition(x, y + (h - m_canvas.textHeight()) / 2);
            m_canvas.printText(text, false);
            m_canvas.setFont(m_font);
        }
    }

    void printBoxes(int firstRow, int lastRow, double top, const QList<double>& rowTops)
    {
        // Boxes are drawn after all rows, so their outlines sit above cell fills and grid lines.
        // Each box is cut to the rows on this page. Its sides come from the first and last visible
        // columns it covers on its first row here, and a box with no visible column is skipped.
        for (const SheetBox& box : m_sheet.boxes()) {
            const int from = std::max(box.range.first.row, firstRow), to = std::min(box.range.last.row, lastRow);
            if (from > to)
                continue;
            double left = -1, right = -1;
            for (int i = 0; i < m_cols.size(); ++i)
                if (box.range.contains(from, m_cols[i])) {
                    if (left < 0)
                        left = m_x[i];
                    right = m_x[i] + m_widths[i];
                }
            if (left < 0)
                continue;
            // rowTops holds the y of each printed row, indexed from firstRow.
            const double y1 = rowTops[from - firstRow], y2 = rowTops[to - firstRow] + rowHeight(to);
            m_canvas.setForeColor(box.color);
            m_canvas.setDrawWidth(3);
            m_canvas.drawBox(left, y1, right - left, y2 - y1);
            m_canvas.setDrawWidth(1);
            m_canvas.setForeColor(Qt::black);
        }
        Q_UNUSED(top);
    }

    bool run()
    {
        // Page p runs from starts[p] to the row before starts[p+1]; the last page runs to the
        // block's last row.
        const QList<int> starts = paginate();
        const int pages = int(starts.size());
        for (int p = 0; p < pages; ++p) {
            if (p > 0)
                m_canvas.newPage();
            m_canvas.setFont(m_font);
            printCodes(m_options.header, 0, p + 1, pages);
            // Rows start below the header and its half-line gap, matching the top used by
            // paginate().
            double y = codesHeight(m_options.header) + (m_options.header.isEmpty() ? 0 : m_lineHeight / 2);
            const double top = y;
            if (m_options.headings) {
                printRow(0, y);
                y += rowHeight(0);
            }
            const int last = p + 1 < pages ? starts[p + 1] - 1 : m_block.last.row;
            QList<double> rowTops;
            for (int r = starts[p]; r <= last; ++r) {
                rowTops.append(y);
                printRow(r, y);
                y += rowHeight(r);
                // Checking the canvas after each row stops a failing print without drawing the
                // rest.
                if (m_canvas.hasError())
                    return false;
            }
            printBoxes(starts[p], last, top, rowTops);
            // The footer is placed so its last line ends at the bottom of the printable area.
            printCodes(m_options.footer, m_canvas.scaleHeight() - codesHeight(m_options.footer), p + 1, pages);
            if (m_canvas.hasError())
                return false;
        }
        return true;
    }

private:
    const Sheet& m_sheet;
    PageCanvas& m_canvas;
    const SheetPrintOptions& m_options;
    SheetRange m_block;
    // The layout font, possibly smaller than options.font. Size and weight changes made while
    // printing are reset to it.
    CanvasFont m_font;
    QList<int> m_cols;
    QList<double> m_x;
    QList<double> m_widths;
    double m_pad = 0;
    double m_lineHeight = 0;
};

} // namespace

// Doubles each "&" so that header or footer text shows as typed: "R&D" becomes "R&&D", which
// parseCodes prints as "R&D".
QString literalHeaderText(const QString& text)
{
    QString out = text;
    return out.replace(QLatin1Char('&'), QLatin1String("&&"));
}

// The caller's canvas font is restored before the document is ended or killed. A failed layout or
// a canvas error discards the document and returns false; otherwise the result of endDoc() is
// returned.
bool printSheet(const Sheet& sheet, PageCanvas& canvas, const SheetPrintOptions& options)
{
    const CanvasFont before = canvas.font();
    canvas.setOrientation(options.orientation);
    canvas.setPaperSize(options.paperSize);
    Layout layout(sheet, canvas, options);
    const bool drawn = layout.run();
    canvas.setFont(before);
    if (!drawn || canvas.hasError()) {
        canvas.killDoc();
        return false;
    }
    return canvas.endDoc();
}

} // namespace platform
