#include "ReportDocument.h"

#include "XwFormat.h"
#include "db/Connection.h"
#include "db/Sql.h"
#include "platform/PageCanvas.h"

#include <QFontMetricsF>
#include <cmath>

namespace reports {

db::RecordSet runQuery(const QSqlDatabase& conn, const ReportDefinition& d, const Selection& selection)
{
    QString sql = QStringLiteral("SELECT * FROM (") + db::sqlText(conn, d.sql) + QStringLiteral(") r");
    QVariantList params = d.parameters;
    QStringList tests;
    auto column = [&conn](const QString& field) { return QStringLiteral("r.") + db::quoteName(conn, field); };
    for (const Condition& c : selection.conditions) {
        if (c.query.compare(d.queryName, Qt::CaseInsensitive) != 0)
            throw ReportError(ReportError::Invalid,
                              QStringLiteral("The report reads %1, not %2.").arg(d.queryName, c.query));
        const QString kind = d.selectableKind(c.field);
        if (kind.isEmpty())
            throw ReportError(ReportError::Invalid, QStringLiteral("The report cannot select by %1.").arg(c.field));
        const bool isDate = c.value.typeId() == QMetaType::QDate;
        const bool fits = isDate ? kind == QLatin1String("date") && (c.op == Condition::Op::AtLeast || c.op == Condition::Op::AtMost)
                                 : kind == QLatin1String("text") && c.op != Condition::Op::AtMost;
        if (!fits)
            throw ReportError(ReportError::Invalid, QStringLiteral("The report cannot select %1 that way.").arg(c.field));
        switch (c.op) {
        case Condition::Op::Equal:
            tests << column(c.field) + QStringLiteral(" = ?");
            params << c.value;
            break;
        case Condition::Op::AtLeast:
            tests << column(c.field) + QStringLiteral(" >= ?");
            params << c.value;
            break;
        case Condition::Op::Below:
            tests << column(c.field) + QStringLiteral(" < ?");
            params << c.value;
            break;
        case Condition::Op::AtMost:
            // Through the end of the day: whatever time of day a row carries.
            tests << column(c.field) + QStringLiteral(" < ?");
            params << c.value.toDate().addDays(1);
            break;
        case Condition::Op::StartsWith: {
            QString pattern = c.value.toString();
            pattern.replace(QLatin1Char('!'), QLatin1String("!!"))
                .replace(QLatin1Char('%'), QLatin1String("!%"))
                .replace(QLatin1Char('_'), QLatin1String("!_"));
            tests << column(c.field) + QStringLiteral(" LIKE ? ESCAPE '!'");
            params << pattern + QLatin1Char('%');
            break;
        }
        }
    }
    if (!tests.isEmpty())
        sql += QStringLiteral(" WHERE ") + tests.join(QStringLiteral(" AND "));
    QStringList order;
    for (const QString& f : d.order)
        order << column(f);
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    return db::select(conn, sql, params);
}

ReportDocument::ReportDocument(ReportDefinition definition, QString title, db::RecordSet rows, QDate printed)
    : m_definition(std::move(definition)), m_title(std::move(title)), m_rows(std::move(rows)), m_printed(printed)
{
}

namespace {

QDate dayOf(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    return QDate::fromString(value.toString().left(10), Qt::ISODate);
}

const platform::CanvasFont kTitleFont{QStringLiteral("Arial"), 14, true};
const platform::CanvasFont kTextFont{QStringLiteral("Arial"), 9};
const platform::CanvasFont kBoldFont{QStringLiteral("Arial"), 9, true};
const platform::CanvasFont kGroupFont{QStringLiteral("Arial"), 10, true};
const platform::CanvasFont kSmallFont{QStringLiteral("Arial"), 8};
constexpr double kPad = 60;      // twips between a column's edge and its text
constexpr double kGroupGap = 120; // twips above a group heading

struct Line
{
    enum class Kind { GroupHeader, Detail, GroupFooter, GrandTotal, Nothing };
    Kind kind = Kind::Detail;
    int row = -1;          // Detail: the record
    QString label;         // headers and footers
    QVector<double> sums;  // footers: one per total column
    double height = 0;
    double gapBefore = 0;  // dropped at the top of a page
};

class Layout
{
public:
    Layout(const ReportDocument& doc, platform::PageCanvas& canvas, QDate printed)
        : m_doc(doc), m_def(doc.definition()), m_canvas(canvas), m_printed(printed)
    {
        double shares = 0;
        for (const ReportColumn& c : m_def.columns)
            shares += c.width;
        double x = 0;
        for (const ReportColumn& c : m_def.columns) {
            m_left << x;
            x += c.width / shares * canvas.scaleWidth();
            m_right << x;
        }
        for (const QString& f : m_def.totalColumns)
            m_totalAt << columnIndex(f);
    }

    void build()
    {
        const db::RecordSet& rows = m_doc.rows();
        const bool grouped = !m_def.groupField.isEmpty();
        int groupIndex = -1;
        if (grouped)
            groupIndex = rows.fieldIndex(m_def.groupField);
        if (grouped && groupIndex < 0)
            throw ReportError(ReportError::Invalid, QStringLiteral("The report groups by %1, which its query lacks.").arg(m_def.groupField));
        QVector<double> grand(m_totalAt.size()), group(m_totalAt.size());
        QString current;
        int groupRows = 0;
        auto closeGroup = [&] {
            if (grouped && groupRows > 0 && !m_def.groupFooter.isEmpty())
                m_lines.append({Line::Kind::GroupFooter, -1, fill(m_def.groupFooter, current, groupRows), group,
                                height(kBoldFont), 0});
            group.fill(0);
            groupRows = 0;
        };
        for (int r = 0; r < rows.rowCount(); ++r) {
            if (grouped) {
                const QString value = rows.value(r, m_def.groupField).toString().trimmed();
                if (r == 0 || value != current) {
                    closeGroup();
                    current = value;
                    m_lines.append({Line::Kind::GroupHeader, -1, fill(m_def.groupHeader, value, 0), {},
                                    height(kGroupFont), r == 0 ? 0 : kGroupGap});
                }
            }
            m_lines.append({Line::Kind::Detail, r, {}, {}, height(kTextFont), 0});
            for (int t = 0; t < m_totalAt.size(); ++t) {
                const double v = rows.value(r, m_def.columns.at(m_totalAt.at(t)).field).toDouble();
                group[t] += v;
                grand[t] += v;
            }
            ++groupRows;
        }
        closeGroup();
        if (rows.rowCount() == 0)
            m_lines.append({Line::Kind::Nothing, -1, QStringLiteral("No records were selected."), {}, height(kTextFont), 0});
        if (!m_totalAt.isEmpty() || !m_def.countText.isEmpty()) {
            QString label = m_def.totalLabel;
            if (!m_def.countText.isEmpty())
                label += QStringLiteral("  ") + fill(m_def.countText, {}, rows.rowCount());
            m_lines.append({Line::Kind::GrandTotal, -1, label, grand, height(kBoldFont), kGroupGap});
        }
    }

    // Pages as runs of lines: where each page starts.
    void paginate()
    {
        const double top = headerHeight();
        const double bottom = m_canvas.scaleHeight() - footerHeight();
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
            y += (y > top ? l.gapBefore : 0) + l.height;
        }
    }

    void draw()
    {
        const int pages = int(m_pageStarts.size());
        for (int p = 0; p < pages; ++p) {
            if (p > 0)
                m_canvas.newPage();
            double y = drawPageHeader();
            const int end = p + 1 < pages ? m_pageStarts.at(p + 1) : int(m_lines.size());
            for (int i = m_pageStarts.at(p); i < end; ++i) {
                const Line& l = m_lines.at(i);
                if (i > m_pageStarts.at(p))
                    y += l.gapBefore;
                drawLine(l, y);
                y += l.height;
            }
            drawPageFooter(p + 1, pages);
        }
    }

private:
    int columnIndex(const QString& field) const
    {
        for (int i = 0; i < m_def.columns.size(); ++i)
            if (m_def.columns.at(i).field.compare(field, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }

    double height(const platform::CanvasFont& font)
    {
        m_canvas.setFont(font);
        return m_canvas.textHeight();
    }

    QString fill(QString text, const QString& value, int count, int page = 0, int pages = 0) const
    {
        text.replace(QLatin1String("{title}"), m_doc.title());
        text.replace(QLatin1String("{date}"), XwFormat::shortDate(m_printed));
        text.replace(QLatin1String("{value}"), value);
        text.replace(QLatin1String("{count}"), QString::number(count));
        text.replace(QLatin1String("{page}"), QString::number(page));
        text.replace(QLatin1String("{pages}"), QString::number(pages));
        return text;
    }

    double headerHeight()
    {
        double h = height(kTitleFont) + m_def.header.size() * height(kTextFont) + 120;
        return h + height(kBoldFont) + 60;
    }

    double footerHeight() { return m_def.footer.isEmpty() ? 0 : height(kSmallFont) + 120; }

    void text(const QString& t, double x, double y, const platform::CanvasFont& font)
    {
        m_canvas.setFont(font);
        m_canvas.setCurrentPosition(x, y);
        m_canvas.printText(t, false);
    }

    void centred(const QString& t, double y, const platform::CanvasFont& font)
    {
        m_canvas.setFont(font);
        text(t, qMax(0.0, (m_canvas.scaleWidth() - m_canvas.textWidth(t)) / 2), y, font);
    }

    // Text in a cell, cut to the cell's width, aligned as its column wants.
    void cell(const QString& t, double left, double right, bool alignRight, const platform::CanvasFont& font)
    {
        m_canvas.setFont(font);
        const double room = right - left - 2 * kPad;
        const QString shown = QFontMetricsF(m_canvas.qfont()).elidedText(t, Qt::ElideRight, qMax(0.0, room));
        const double x = alignRight ? right - kPad - m_canvas.textWidth(shown) : left + kPad;
        text(shown, x, m_cellY, font);
    }

    double drawPageHeader()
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
        m_canvas.drawLine(0, y, m_canvas.scaleWidth(), y);
        return y + 40;
    }

    void drawPageFooter(int page, int pages)
    {
        if (m_def.footer.isEmpty())
            return;
        centred(fill(m_def.footer, {}, 0, page, pages), m_canvas.scaleHeight() - height(kSmallFont), kSmallFont);
    }

    void drawLine(const Line& l, double y)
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
            double labelRight = m_canvas.scaleWidth();
            for (int t = 0; t < m_totalAt.size(); ++t)
                labelRight = qMin(labelRight, m_left.at(m_totalAt.at(t)));
            cell(l.label, 0, labelRight, false, kBoldFont);
            for (int t = 0; t < m_totalAt.size(); ++t) {
                const int c = m_totalAt.at(t);
                const ReportColumn& col = m_def.columns.at(c);
                m_canvas.drawLine(m_left.at(c) + kPad, y, m_right.at(c) - kPad, y);
                cell(ReportDocument::cellText(col, l.sums.at(t)), m_left.at(c), m_right.at(c), col.alignRight, kBoldFont);
            }
            break;
        }
        }
    }

    const ReportDocument& m_doc;
    const ReportDefinition& m_def;
    platform::PageCanvas& m_canvas;
    QDate m_printed;
    QVector<double> m_left, m_right;
    QVector<int> m_totalAt;
    QList<Line> m_lines;
    QList<int> m_pageStarts;
    double m_cellY = 0;
};

} // namespace

QString ReportDocument::cellText(const ReportColumn& column, const QVariant& value)
{
    if (value.isNull())
        return {};
    if (!column.values.isEmpty()) {
        bool number = false;
        const double n = value.toDouble(&number);
        const QString key = number && n == std::floor(n) ? QString::number(qint64(n)) : value.toString().trimmed();
        return column.values.value(key, key);
    }
    switch (column.format) {
    case ReportColumn::Format::Text: return value.toString().trimmed();
    case ReportColumn::Format::Date: return XwFormat::shortDate(dayOf(value));
    case ReportColumn::Format::Money: return XwFormat::number(value.toDouble(), QStringLiteral("$#,##0.00"));
    case ReportColumn::Format::Number: return XwFormat::number(value.toDouble(), QStringLiteral("#,##0.00"));
    case ReportColumn::Format::Integer: return QString::number(qRound64(value.toDouble()));
    }
    return value.toString();
}

bool ReportDocument::print(platform::PageCanvas& canvas) const
{
    const platform::PrintSetup before = canvas.printSetup();
    canvas.setOrientation(m_definition.orientation);
    bool ok = false;
    try {
        Layout layout(*this, canvas, m_printed);
        layout.build();
        layout.paginate();
        layout.draw();
        ok = canvas.endDoc();
    } catch (...) {
        canvas.killDoc();
        canvas.setPrintSetup(before);
        throw;
    }
    canvas.setPrintSetup(before);
    return ok;
}

} // namespace reports
