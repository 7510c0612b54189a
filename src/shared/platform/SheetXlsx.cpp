/*
 * Turns a Sheet into an XlsxBook and hands it to a writer function loaded at run time. bookOf
 * copies columns, row heights, cells and spans into the book's zero-based rows, one row lower when
 * the sheet has headings of its own. Formats gives each distinct cell look one shared format
 * number. writeSheetXlsx reports a missing writer through error and otherwise returns the writer's
 * own result.
 */
#include "SheetXlsx.h"

#include "Module.h"
#include "XlsxBook.h"

#include <QHash>

namespace platform {

namespace {

QByteArray numberFormat(const SheetNumberFormat& f)
{
    // General has no pattern. Otherwise thousands with 2 decimals give "#,##0.00", and no
    // thousands with 0 decimals give "0".
    if (f.kind == SheetNumberFormat::Kind::General)
        return {};
    QByteArray pattern = f.thousands ? "#,##0" : "0";
    if (f.decimals > 0)
        pattern += '.' + QByteArray(f.decimals, '0');
    return pattern;
}

// The book's formats, one per look, numbered in the order they are first used.
class Formats
{
public:
    explicit Formats(QList<XlsxFormat>& formats)
        : m_formats(formats)
    {
    }

    int get(const SheetCellStyle& style, bool heading = false)
    {
        // A plain cell needs no format (-1); a heading always gets one, being bold and centred.
        if (style == SheetCellStyle{} && !heading)
            return -1;
        XlsxFormat f;
        f.numberFormat = numberFormat(style.format);
        // The colour as a 24-bit RGB number with alpha dropped; -1 for none.
        f.background = style.background.isValid() ? int(style.background.rgb() & 0xffffff) : -1;
        f.bold = style.bold || heading;
        f.centred = style.centred || heading;
        // The key covers every field set above, so cells that look alike share one format number.
        const QString k = QStringLiteral("%1|%2|%3|%4").arg(QString::fromLatin1(f.numberFormat)).arg(f.background).arg(f.bold).arg(f.centred);
        if (const auto found = m_index.constFind(k); found != m_index.cend())
            return *found;
        m_formats << f;
        m_index.insert(k, int(m_formats.size()) - 1);
        return int(m_formats.size()) - 1;
    }

private:
    QList<XlsxFormat>& m_formats;
    QHash<QString, int> m_index;
};

bool hasOwnHeadings(const Sheet& sheet)
{
    for (int c = 1; c <= sheet.columnCount(); ++c)
        if (sheet.heading(c) != SheetFormula::columnName(c))
            return true;
    return false;
}

// The sheet in the plain form the module writes: cells of row r at row r - 1, or r below own
// headings.
XlsxBook bookOf(const Sheet& sheet, const QString& sheetName)
{
    XlsxBook book;
    book.sheetName = sheetName;
    Formats formats(book.formats);
    // With own headings, sheet row 1 goes to file row 1 under the heading row 0; without them it
    // goes to row 0.
    const int shift = hasOwnHeadings(sheet) ? 1 : 0;
    for (int c = 1; c <= sheet.columnCount(); ++c) {
        book.columns << XlsxColumn{sheet.columnWidth(c), sheet.isColumnHidden(c)};
        if (shift)
            book.cells << XlsxCell{0, c - 1, XlsxCell::Kind::Text, sheet.heading(c).toUtf8(), 0, formats.get({}, true)};
    }
    for (int r = 1; r <= sheet.rowCount(); ++r) {
        const int row = r - 1 + shift;
        if (const double h = sheet.rowHeight(r); h > 0)
            book.rowHeights << qMakePair(row, h);
        for (int c = 1; c <= sheet.columnCount(); ++c) {
            XlsxCell cell{row, c - 1, XlsxCell::Kind::Blank, {}, 0, formats.get(sheet.style(r, c))};
            if (const SheetFormula* f = sheet.formulaOf(r, c)) {
                cell.kind = XlsxCell::Kind::Formula;
                // The same shift as the rows is passed to canonical, and the sheet's number goes
                // along as the formula's stored result.
                cell.text = f->canonical(shift).toUtf8();
                cell.number = sheet.number(r, c);
            } else if (sheet.isNumeric(r, c)) {
                cell.kind = XlsxCell::Kind::Number;
                cell.number = sheet.number(r, c);
            } else if (const QString text = sheet.text(r, c); !text.isEmpty()) {
                cell.kind = XlsxCell::Kind::Text;
                cell.text = text.toUtf8();
            } else if (cell.format < 0) {
                continue;
            }
            book.cells << cell;
        }
    }
    for (const SheetSpan& s : sheet.spans()) {
        // Spans anchored above row 1 have no sheet cell and are left out.
        if (s.anchor.row < 1)
            continue;
        const int row = s.anchor.row, col = s.anchor.col;
        XlsxMerge merge;
        merge.anchor.row = row - 1 + shift;
        merge.anchor.col = col - 1;
        // Example: a span anchored at sheet row 2, column 3 over 2 rows and 3 columns, with own
        // headings, covers file rows 2 to 3 and columns 2 to 4.
        merge.lastRow = merge.anchor.row + s.rows - 1;
        merge.lastCol = merge.anchor.col + s.cols - 1;
        merge.anchor.format = formats.get(sheet.style(row, col));
        // The anchor shows its number or its text, a formula's value as a number.
        if (sheet.isNumeric(row, col)) {
            merge.anchor.kind = XlsxCell::Kind::Number;
            merge.anchor.number = sheet.number(row, col);
        } else {
            merge.anchor.kind = XlsxCell::Kind::Text;
            merge.anchor.text = sheet.text(row, col).toUtf8();
        }
        book.merges << merge;
    }
    return book;
}

} // namespace

bool writeSheetXlsx(const Sheet& sheet, const QString& path, QString* error, const QString& sheetName)
{
    QString why;
    // The writer is looked up in a shared library at this point; why receives the reason when the
    // library or the function cannot be found.
    const auto write = Module(QStringLiteral("libxwxlsx.so")).function<decltype(&xwWriteXlsxBook)>("xwWriteXlsxBook", &why);
    if (!write) {
        if (error)
            *error = QStringLiteral("%1 cannot be written. %2").arg(path, why);
        return false;
    }
    // The book is built only once the writer is known to be available.
    return write(bookOf(sheet, sheetName), path, error);
}

} // namespace platform
