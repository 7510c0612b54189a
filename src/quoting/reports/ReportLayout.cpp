/*
 * Turns a report document's rows into a flat list of lines (group headings, detail rows, group
 * subtotals, the grand total, or a "nothing selected" line) and cuts that list into pages, all
 * inside the constructor while a canvas is lent for measuring. Column edges come from each
 * column's share of the canvas's scale width, and font heights are measured once and cached.
 * Drawing a page walks the lines between two page starts, with the page header above them and the
 * footer below. Each line records how many leading rows it needs, so pageComplete can tell whether
 * partly read rows are enough to draw a page.
 */
#include "ReportLayout.h"

#include "ReportDocument.h"
#include "XwFormat.h"
#include "platform/PageCanvas.h"

#include <QFontMetricsF>

namespace reports {

namespace {

const platform::CanvasFont kTitleFont{QStringLiteral("Arial"), 14, true};
const platform::CanvasFont kTextFont{QStringLiteral("Arial"), 9};
const platform::CanvasFont kBoldFont{QStringLiteral("Arial"), 9, true};
const platform::CanvasFont kGroupFont{QStringLiteral("Arial"), 10, true};
const platform::CanvasFont kSmallFont{QStringLiteral("Arial"), 8};
constexpr double kPad = 60;      // twips between a column's edge and its text
constexpr double kGroupGap = 120; // twips above a group heading

} // namespace

// Columns get x ranges in proportion to their widths: widths 2, 1 and 1 on a width of 8000 give
// 0–4000, 4000–6000 and 6000–8000.
ReportLayout::ReportLayout(const ReportDocument& doc, platform::PageCanvas& canvas)
    : m_doc(doc), m_def(doc.definition()), m_canvas(&canvas), m_width(canvas.scaleWidth()), m_height(canvas.scaleHeight())
{
    double shares = 0;
    for (const ReportColumn& c : m_def.columns)
        shares += c.width;
    double x = 0;
    for (const ReportColumn& c : m_def.columns) {
        m_left << x;
        x += c.width / shares * m_width;
        m_right << x;
    }
    // Each total field maps to the position of the column that shows it, matched without regard to
    // case.
    for (const QString& f : m_def.totalColumns)
        m_totalAt << columnIndex(f);
    // build must come before paginate, which cuts the lines build makes.
    build();
    paginate();
    // The canvas is only lent for measuring; drawPage sets it again for each page it draws.
    m_canvas = nullptr;
}

// One pass over the rows: a group heading where the trimmed group text changes, a detail line per
// row, and a subtotal when each group closes, with sums kept for groups and for the whole report.
void ReportLayout::build()
{
    const db::RecordSet& rows = m_doc.rows();
    const bool grouped = !m_def.groupField.isEmpty();
    int groupIndex = -1;
    if (grouped)
        groupIndex = rows.fieldIndex(m_def.groupField);
    if (grouped && groupIndex < 0)
        throw ReportError(ReportError::Invalid, QStringLiteral("The report groups by %1, which its query lacks.").arg(m_def.groupField));
    // A column the query lacks fails here, where the viewer reports it, not while a page paints.
    if (rows.rowCount() > 0)
        for (const ReportColumn& c : m_def.columns)
            rows.value(0, c.field);
    // Each row's fields by position: found by name, they cost more than the rest of the row's layout.
    QVector<int> summed;
    // Total fields are looked up by position once here, so the row loop reads them by index.
    for (const int t : std::as_const(m_totalAt))
        summed << rows.fieldIndex(m_def.columns.at(t).field);
    // One line per row plus the usual closing footer and grand total; group headings can push the
    // count past this.
    m_lines.reserve(rows.rowCount() + 2);
    const double detailHeight = height(kTextFont);
    QVector<double> grand(m_totalAt.size()), group(m_totalAt.size());
    QString current;
    int groupRows = 0;
    // end becomes the footer's needs, so a subtotal counts as complete only when every row up to
    // its group's end is read. The sums are cleared even when no footer is added.
    auto closeGroup = [&](int end) {
        if (grouped && groupRows > 0 && !m_def.groupFooter.isEmpty())
            m_lines.append({Line::Kind::GroupFooter, -1, fill(m_def.groupFooter, current, groupRows), group,
                            height(kBoldFont), 0, end});
        group.fill(0);
        groupRows = 0;
    };
    for (int r = 0; r < rows.rowCount(); ++r) {
        if (grouped) {
            // Trimmed, so "Smith" and "Smith " fall into one group.
            const QString value = rows.row(r).value(groupIndex).toString().trimmed();
            // At row 0 closeGroup finds no rows and adds nothing; it only clears the sums.
            if (r == 0 || value != current) {
                closeGroup(r);
                current = value;
                // Only the first heading of the report has no gap above it.
                m_lines.append({Line::Kind::GroupHeader, -1, fill(m_def.groupHeader, value, 0), {},
                                height(kGroupFont), r == 0 ? 0 : kGroupGap});
            }
        }
        // Row 4 needs rows 0 to 4, so five complete rows.
        m_lines.append({Line::Kind::Detail, r, {}, {}, detailHeight, 0, r + 1});
        for (int t = 0; t < m_totalAt.size(); ++t) {
            // A null or non-numeric value adds 0.
            const double v = rows.row(r).value(summed.at(t)).toDouble();
            group[t] += v;
            grand[t] += v;
        }
        ++groupRows;
    }
    // Closes the last group; with no rows nothing is added.
    closeGroup(rows.rowCount());
    if (rows.rowCount() == 0)
        m_lines.append({Line::Kind::Nothing, -1, QStringLiteral("No records were selected."), {}, height(kTextFont), 0});
    // With count text, the label becomes the total label, two spaces, then the count text with
    // {count} set to the number of rows. The line needs every row, so its page is complete only
    // once all are read.
    if (!m_totalAt.isEmpty() || !m_def.countText.isEmpty()) {
        QString label = m_def.totalLabel;
        if (!m_def.countText.isEmpty())
            label += QStringLiteral("  ") + fill(m_def.countText, {}, rows.rowCount());
        m_lines.append({Line::Kind::GrandTotal, -1, label, grand, height(kBoldFont), kGroupGap, rows.rowCount()});
    }
}

// Greedy: a line that would pass the footer starts a new page unless the current page is still
// empty, so an oversized line still gets a page to itself. Example: top 1000, bottom 15000, y
// 14900: a 200-high detail line would reach 15100, so it opens the next page and y becomes 1200.
void ReportLayout::paginate()
{
    const double top = headerHeight();
    const double bottom = m_height - footerHeight();
    double y = top;
    m_pageStarts = {0};
    for (int i = 0; i < m_lines.size(); ++i) {
        const Line& l = m_lines.at(i);
        double needed = l.gapBefore + l.height;
        // A group heading does not stay alone at the foot of a page.
        if (l.kind == Line::Kind::GroupHeader && i + 1 < m_lines.size())
            needed += m_lines.at(i + 1).height;
        if (y > top && y + needed > bottom) {
            m_pageStarts << i;
            y = top;
        }
        // A line at the top of a page drops its gap, as drawPage does, so the two agree on what
        // fits.
        y += (y > top ? l.gapBefore : 0) + l.height;
    }
}

// Example: a page of rows 40 to 79 needs 80 complete rows, so it is incomplete while only 50 have
// been read.
bool ReportLayout::pageComplete(int page) const
{
    const int end = page + 1 < pageCount() ? m_pageStarts.at(page + 1) : int(m_lines.size());
    int needs = 0;
    for (int i = m_pageStarts.at(page); i < end; ++i)
        needs = qMax(needs, m_lines.at(i).needs);
    return needs <= m_doc.completeRows();
}

// Line gaps are skipped for the first line of the page, matching paginate.
void ReportLayout::drawPage(platform::PageCanvas& canvas, int page)
{
    m_canvas = &canvas;
    double y = drawPageHeader();
    const int start = m_pageStarts.at(page);
    const int end = page + 1 < pageCount() ? m_pageStarts.at(page + 1) : int(m_lines.size());
    for (int i = start; i < end; ++i) {
        const Line& l = m_lines.at(i);
        if (i > start)
            y += l.gapBefore;
        drawLine(l, y);
        y += l.height;
    }
    drawPageFooter(page + 1, pageCount());
    m_canvas = nullptr;
}

void ReportLayout::draw(platform::PageCanvas& canvas)
{
    for (int p = 0; p < pageCount(); ++p) {
        if (p > 0)
            canvas.newPage();
        drawPage(canvas, p);
    }
}

// -1 when no column shows the field.
int ReportLayout::columnIndex(const QString& field) const
{
    for (int i = 0; i < m_def.columns.size(); ++i)
        if (m_def.columns.at(i).field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Measuring a font never seen before sets it on m_canvas, so it needs a canvas in hand; every font
// the constructor measures is cached for later draws.
double ReportLayout::height(const platform::CanvasFont& font)
{
    // Measuring a font is slow beside the rest of a line's layout, and a report uses five.
    for (const auto& [f, h] : m_heights)
        if (f == font)
            return h;
    m_canvas->setFont(font);
    m_heights.append({font, m_canvas->textHeight()});
    return m_heights.last().second;
}

// Placeholders are replaced in turn over the whole text, so a title or value containing a later
// placeholder such as {count} has that replaced too.
QString ReportLayout::fill(QString text, const QString& value, int count, int page, int pages) const
{
    text.replace(QLatin1String("{title}"), m_doc.title());
    text.replace(QLatin1String("{date}"), XwFormat::shortDate(m_doc.printed()));
    text.replace(QLatin1String("{value}"), value);
    text.replace(QLatin1String("{count}"), QString::number(count));
    text.replace(QLatin1String("{page}"), QString::number(page));
    text.replace(QLatin1String("{pages}"), QString::number(pages));
    return text;
}

double ReportLayout::headerHeight()
{
    // Must equal the height drawPageHeader takes: the title, one line per header line, a 120 gap,
    // then the heading row plus 20 above the rule and 40 below it, which is the 60.
    double h = height(kTitleFont) + m_def.header.size() * height(kTextFont) + 120;
    return h + height(kBoldFont) + 60;
}

double ReportLayout::footerHeight()
{
    // The footer text sits at the very bottom, with a 120 gap reserved above it.
    return m_def.footer.isEmpty() ? 0 : height(kSmallFont) + 120;
}

void ReportLayout::text(const QString& t, double x, double y, const platform::CanvasFont& font)
{
    m_canvas->setFont(font);
    m_canvas->setCurrentPosition(x, y);
    m_canvas->printText(t, false);
}

void ReportLayout::centred(const QString& t, double y, const platform::CanvasFont& font)
{
    m_canvas->setFont(font);
    // The font is set before measuring; text wider than the page starts at the left edge.
    text(t, qMax(0.0, (m_width - m_canvas->textWidth(t)) / 2), y, font);
}

void ReportLayout::cell(const QString& t, double left, double right, bool alignRight, const platform::CanvasFont& font)
{
    m_canvas->setFont(font);
    const double room = right - left - 2 * kPad;
    // Text too long for the room between the pads is cut with an ellipsis; the right-aligned
    // position is measured on the cut text.
    const QString shown = QFontMetricsF(m_canvas->qfont()).elidedText(t, Qt::ElideRight, qMax(0.0, room));
    const double x = alignRight ? right - kPad - m_canvas->textWidth(shown) : left + kPad;
    // m_cellY is set by drawPageHeader or drawLine before any cell is drawn.
    text(shown, x, m_cellY, font);
}

double ReportLayout::drawPageHeader()
{
    double y = 0;
    centred(m_doc.title(), y, kTitleFont);
    y += height(kTitleFont);
    for (const QString& h : m_def.header) {
        centred(fill(h, {}, 0), y, kTextFont);
        y += height(kTextFont);
    }
    y += 120;
    m_cellY = y;
    for (int c = 0; c < m_def.columns.size(); ++c)
        cell(m_def.columns.at(c).heading, m_left.at(c), m_right.at(c), m_def.columns.at(c).alignRight, kBoldFont);
    y += height(kBoldFont) + 20;
    m_canvas->drawLine(0, y, m_width, y);
    // Returns where the page's first line starts.
    return y + 40;
}

void ReportLayout::drawPageFooter(int page, int pages)
{
    if (m_def.footer.isEmpty())
        return;
    centred(fill(m_def.footer, {}, 0, page, pages), m_height - height(kSmallFont), kSmallFont);
}

void ReportLayout::drawLine(const Line& l, double y)
{
    m_cellY = y;
    switch (l.kind) {
    case Line::Kind::GroupHeader:
        text(l.label, kPad, y, kGroupFont);
        break;
    case Line::Kind::Nothing:
        text(l.label, kPad, y, kTextFont);
        break;
    case Line::Kind::Detail:
        for (int c = 0; c < m_def.columns.size(); ++c) {
            const ReportColumn& col = m_def.columns.at(c);
            cell(ReportDocument::cellText(col, m_doc.rows().value(l.row, col.field)), m_left.at(c), m_right.at(c),
                 col.alignRight, kTextFont);
        }
        break;
    case Line::Kind::GroupFooter:
    case Line::Kind::GrandTotal: {
        // The label runs from the left edge to the first summed column.
        double labelRight = m_width;
        for (int t = 0; t < m_totalAt.size(); ++t)
            labelRight = qMin(labelRight, m_left.at(m_totalAt.at(t)));
        cell(l.label, 0, labelRight, false, kBoldFont);
        for (int t = 0; t < m_totalAt.size(); ++t) {
            const int c = m_totalAt.at(t);
            const ReportColumn& col = m_def.columns.at(c);
            // A rule above each sum marks it as a total, inset by the padding.
            m_canvas->drawLine(m_left.at(c) + kPad, y, m_right.at(c) - kPad, y);
            cell(ReportDocument::cellText(col, l.sums.at(t)), m_left.at(c), m_right.at(c), col.alignRight, kBoldFont);
        }
        break;
    }
    }
}

} // namespace reports
