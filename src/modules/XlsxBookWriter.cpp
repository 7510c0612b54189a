// The .xlsx module: libxlsxwriter, loaded by the programs only to write a workbook.
#include "XlsxBook.h"

#include <QFile>
#include <xlsxwriter.h>

namespace {

// Gives one libxlsxwriter format per book format, held by the workbook; a setting left at its
// default adds nothing to the format.
lxw_format* addFormat(lxw_workbook* book, const XlsxFormat& format)
{
    lxw_format* f = workbook_add_format(book);
    if (!format.numberFormat.isEmpty())
        format_set_num_format(f, format.numberFormat.constData());
    if (format.background >= 0) {
        // The fill is a solid pattern in the background colour.
        format_set_pattern(f, LXW_PATTERN_SOLID);
        format_set_bg_color(f, lxw_color_t(format.background));
    }
    if (format.bold)
        format_set_bold(f);
    if (format.centred)
        format_set_align(f, LXW_ALIGN_CENTER);
    return f;
}

void writeCell(lxw_worksheet* ws, const XlsxCell& cell, const QList<lxw_format*>& formats)
{
    const lxw_row_t row = lxw_row_t(cell.row);
    const lxw_col_t col = lxw_col_t(cell.col);
    // formats follows book.formats index for index, so a cell's format index picks its
    // libxlsxwriter format directly.
    lxw_format* format = cell.format >= 0 ? formats[cell.format] : nullptr;
    switch (cell.kind) {
    case XlsxCell::Kind::Formula:
        // The formula is stored with cell.number as its value, which a reader shows until the
        // formula is calculated again.
        worksheet_write_formula_num(ws, row, col, cell.text.constData(), format, cell.number);
        break;
    case XlsxCell::Kind::Number:
        worksheet_write_number(ws, row, col, cell.number, format);
        break;
    case XlsxCell::Kind::Text:
        worksheet_write_string(ws, row, col, cell.text.constData(), format);
        break;
    case XlsxCell::Kind::Blank:
        worksheet_write_blank(ws, row, col, format);
        break;
    }
}

} // namespace

bool xwWriteXlsxBook(const XlsxBook& book, const QString& path, QString* error)
{
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* wb = workbook_new(file.constData());
    if (!wb) {
        if (error)
            *error = QStringLiteral("%1 cannot be written").arg(path);
        return false;
    }
    lxw_worksheet* ws = workbook_add_worksheet(wb, book.sheetName.toUtf8().constData());
    QList<lxw_format*> formats;
    // Every format is created before any cell is written, because cells refer to formats by index.
    for (const XlsxFormat& f : book.formats)
        formats << addFormat(wb, f);
    for (int c = 0; c < book.columns.size(); ++c) {
        lxw_row_col_options options{};
        options.hidden = book.columns[c].hidden ? 1 : 0;
        // Column c of the book sets the width and hidden flag of sheet column c alone.
        worksheet_set_column_opt(ws, lxw_col_t(c), lxw_col_t(c), book.columns[c].width, nullptr, &options);
    }
    for (const auto& [row, height] : book.rowHeights)
        worksheet_set_row(ws, lxw_row_t(row), height, nullptr);
    for (const XlsxCell& cell : book.cells)
        writeCell(ws, cell, formats);
    for (const XlsxMerge& m : book.merges) {
        const XlsxCell& a = m.anchor;
        // Merging writes an empty string over the whole range, anchor included. That is why the
        // anchor is written again afterwards, with its own contents and format.
        worksheet_merge_range(ws, lxw_row_t(a.row), lxw_col_t(a.col), lxw_row_t(m.lastRow), lxw_col_t(m.lastCol), "",
                              a.format >= 0 ? formats[a.format] : nullptr);
        writeCell(ws, a, formats);
    }
    // The file is assembled only on close, so a failure to write it surfaces here with
    // libxlsxwriter's reason.
    const lxw_error result = workbook_close(wb);
    if (result != LXW_NO_ERROR) {
        if (error)
            *error = QStringLiteral("%1 cannot be written: %2").arg(path, QString::fromUtf8(lxw_strerror(result)));
        return false;
    }
    return true;
}
