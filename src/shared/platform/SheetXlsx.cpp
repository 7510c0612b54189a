#include "SheetXlsx.h"

#include <QFile>
#include <QHash>
#include <xlsxwriter.h>

namespace platform {

namespace {

QByteArray numberFormat(const SheetNumberFormat& f)
{
    if (f.kind == SheetNumberFormat::Kind::General)
        return {};
    QByteArray pattern = f.thousands ? "#,##0" : "0";
    if (f.decimals > 0)
        pattern += '.' + QByteArray(f.decimals, '0');
    return pattern;
}

class Formats {
public:
    explicit Formats(lxw_workbook* book)
        : m_book(book)
    {
    }

    lxw_format* get(const SheetCellStyle& style, bool heading = false)
    {
        if (style == SheetCellStyle{} && !heading)
            return nullptr;
        const QString k = QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                              .arg(int(style.format.kind))
                              .arg(style.format.decimals)
                              .arg(style.format.thousands)
                              .arg(style.background.isValid() ? style.background.name() : QString())
                              .arg(style.bold || heading)
                              .arg(style.centred || heading)
                              .arg(style.locked);
        if (lxw_format* f = m_formats.value(k))
            return f;
        lxw_format* f = workbook_add_format(m_book);
        const QByteArray pattern = numberFormat(style.format);
        if (!pattern.isEmpty())
            format_set_num_format(f, pattern.constData());
        if (style.background.isValid()) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, lxw_color_t(style.background.rgb() & 0xffffff));
        }
        if (style.bold || heading)
            format_set_bold(f);
        if (style.centred || heading)
            format_set_align(f, LXW_ALIGN_CENTER);
        m_formats.insert(k, f);
        return f;
    }

private:
    lxw_workbook* m_book;
    QHash<QString, lxw_format*> m_formats;
};

bool hasOwnHeadings(const Sheet& sheet)
{
    for (int c = 1; c <= sheet.columnCount(); ++c)
        if (sheet.heading(c) != SheetFormula::columnName(c))
            return true;
    return false;
}

} // namespace

bool writeSheetXlsx(const Sheet& sheet, const QString& path, QString* error, const QString& sheetName)
{
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* book = workbook_new(file.constData());
    if (!book) {
        if (error)
            *error = QStringLiteral("%1 cannot be written").arg(path);
        return false;
    }
    lxw_worksheet* ws = workbook_add_worksheet(book, sheetName.toUtf8().constData());
    Formats formats(book);

    const int shift = hasOwnHeadings(sheet) ? 1 : 0;
    for (int c = 1; c <= sheet.columnCount(); ++c) {
        lxw_row_col_options options{};
        options.hidden = sheet.isColumnHidden(c) ? 1 : 0;
        worksheet_set_column_opt(ws, lxw_col_t(c - 1), lxw_col_t(c - 1), sheet.columnWidth(c), nullptr, &options);
        if (shift)
            worksheet_write_string(ws, 0, lxw_col_t(c - 1), sheet.heading(c).toUtf8().constData(),
                                   formats.get({}, true));
    }
    for (int r = 1; r <= sheet.rowCount(); ++r) {
        const lxw_row_t row = lxw_row_t(r - 1 + shift);
        if (const double h = sheet.rowHeight(r); h > 0)
            worksheet_set_row(ws, row, h, nullptr);
        for (int c = 1; c <= sheet.columnCount(); ++c) {
            const lxw_col_t col = lxw_col_t(c - 1);
            lxw_format* format = formats.get(sheet.style(r, c));
            if (const SheetFormula* f = sheet.formulaOf(r, c)) {
                const QByteArray text = f->canonical(shift).toUtf8();
                worksheet_write_formula_num(ws, row, col, text.constData(), format, sheet.number(r, c));
            } else if (sheet.isNumeric(r, c)) {
                worksheet_write_number(ws, row, col, sheet.number(r, c), format);
            } else if (const QString text = sheet.text(r, c); !text.isEmpty()) {
                worksheet_write_string(ws, row, col, text.toUtf8().constData(), format);
            } else if (format) {
                worksheet_write_blank(ws, row, col, format);
            }
        }
    }
    for (const SheetSpan& s : sheet.spans()) {
        if (s.anchor.row < 1)
            continue;
        const lxw_row_t first = lxw_row_t(s.anchor.row - 1 + shift);
        const lxw_col_t firstCol = lxw_col_t(s.anchor.col - 1);
        lxw_format* format = formats.get(sheet.style(s.anchor.row, s.anchor.col));
        worksheet_merge_range(ws, first, firstCol, first + lxw_row_t(s.rows - 1), firstCol + lxw_col_t(s.cols - 1),
                              "", format);
        // The merge writes an empty text into the anchor: put its contents back.
        if (sheet.isNumeric(s.anchor.row, s.anchor.col))
            worksheet_write_number(ws, first, firstCol, sheet.number(s.anchor.row, s.anchor.col), format);
        else
            worksheet_write_string(ws, first, firstCol, sheet.text(s.anchor.row, s.anchor.col).toUtf8().constData(),
                                   format);
    }
    const lxw_error result = workbook_close(book);
    if (result != LXW_NO_ERROR) {
        if (error)
            *error = QStringLiteral("%1 cannot be written: %2").arg(path, QString::fromUtf8(lxw_strerror(result)));
        return false;
    }
    return true;
}

} // namespace platform
