// The budget's printouts and its spreadsheet file.
#include "frmPMselect.h"
#include "PMJobStore.h"
#include "TruckPM.h"

#include "XwFormat.h"
#include "XwWindows.h"
#include "Xwdeclr.h"
#include "db/CustPMdataTable.h"
#include "db/DbError.h"
#include "forms/DbErrorBox.h"
#include "links/TxControlLink.h"
#include "platform/FileDialogs.h"
#include "platform/Folders.h"
#include "platform/MessageBoxes.h"
#include "platform/PageCanvas.h"
#include "platform/SheetPrinter.h"
#include "platform/SheetView.h"
#include "platform/SheetXlsx.h"

#include <QDir>

namespace c = db::custpmdata;

namespace {

// Columns of the detail sheet: part number, a description spanning columns 2 to 4, then quantity,
// price and line total in columns 5 to 7.
constexpr int DetailColumns = 7;
// Fewest rows the detail sheet keeps; it grows by this many whenever a section's lines reach its
// end, and printing cuts it to the used rows before setting it back.
constexpr int DetailRows = 100;

// One block of the detail sheet; a stored line goes into every section whose levels contain its
// one-letter level and whose part type matches, so a "B" fluid line shows under all three fluid
// sections.
struct Section
{
    QString caption;
    QString levels;
    QString partType;
};

} // namespace

void frmPMselect::mnuPrintBudget_Click()
{
    platform::SheetPrintOptions options;
    options.header = "Balanced Budget PM Plan for \r\n" + platform::literalHeaderText(m_sheetName);
    options.footer = QStringLiteral("Page &P");
    options.orientation = platform::Orientation::Landscape;
    options.headings = false;
    // printSheet ends or throws away the document itself.
    if (platform::printSheet(summary(), platform::printer(), options))
        platform::tellPdfWritten(platform::printer());
}

// Rebuilds the detail sheet for one truck: clears the data, sets widths, number formats and spans,
// writes the name and unit in rows 1 and 2, then the six sections from row 5 down, each a caption,
// a heading row, its lines and a total.
int frmPMselect::BuildDetailSheet(const TruckPM& truck)
{
    platform::Sheet& sheet = details();
    platform::Sheet::Batch batch(sheet);
    sheet.setColumnCount(DetailColumns);
    // The sheet only grows here; rows left from a longer truck stay and are blanked by the clear
    // below.
    if (sheet.rowCount() < DetailRows)
        sheet.setRowCount(DetailRows);
    sheet.clearData({{1, 1}, {sheet.rowCount(), DetailColumns}});
    const QList<double> widths{13, 16, 16, 16, 13, 13, 13};
    for (int col = 1; col <= DetailColumns; ++col)
        sheet.setColumnWidth(col, widths[col - 1]);
    // Price and total get two decimals over every row; the same format is applied again whenever
    // the sheet grows.
    sheet.setFormat({{1, 6}, {sheet.rowCount(), 7}}, platform::SheetNumberFormat::number(2, true));
    spanDetailRows();
    sheet.setText(1, 2, m_sheetName);
    sheet.setText(2, 2, "Unit " + truck.TruckID);
    sheet.setText(2, 4, "Model " + truck.TruckModel + "        S/N " + truck.TruckSN.trimmed() + "     ");

    // A database error is not caught here and leaves the method; mnuPrintDetails_Click catches it.
    const db::RecordSet lines = PMJobStore::pricedLines(Xwdeclr::DbConnection(), truck.TruckSN);

    static const QList<Section> sections{
        {"Basic PM Fluids", "B", "F"},          {"Basic PM Parts", "B", "P"},
        {"Basic + PM Fluids", "BP", "F"},       {"Basic + PM Parts", "BP", "P"},
        {"Comprehensive PM Fluids", "BPC", "F"}, {"Comprehensive PM Parts", "BPC", "P"},
    };
    int row = FirstSectionRow;
    for (const Section& section : sections) {
        sheet.setText(row, 2, section.caption);
        ++row;
        const QStringList headings{"Part #", "Description", "", "", "Qty", "Price", "Total"};
        for (int col = 1; col <= DetailColumns; ++col)
            if (!headings[col - 1].isEmpty())
                sheet.setText(row, col, headings[col - 1]);
        ++row;
        const int first = row;
        for (int r = 0; r < lines.rowCount(); ++r) {
            const QString level = lines.value(r, c::PMtype).toString().trimmed().toUpper();
            const double qty = Xwdeclr::ParseAmount(XwFormat::fieldText(lines.value(r, c::Qty)));
            // Skips a line whose trimmed, upper-cased level is not exactly one letter of this
            // section's levels, whose quantity is zero or less, or whose part type differs; a
            // level "BP" is skipped in every section.
            if (level.size() != 1 || !section.levels.contains(level) || qty <= 0
                || lines.value(r, c::PartType).toString() != section.partType)
                continue;
            // Keeps room for this line and the total below it; the added rows need the number
            // format and spans the first rows got.
            if (row + 1 > sheet.rowCount()) {
                sheet.setRowCount(row + DetailRows);
                sheet.setFormat({{1, 6}, {sheet.rowCount(), 7}}, platform::SheetNumberFormat::number(2, true));
                spanDetailRows();
            }
            sheet.setText(row, 1, lines.value(r, c::PartNo).toString());
            sheet.setText(row, 2, lines.value(r, c::Description).toString());
            sheet.setText(row, 5, XwFormat::fieldText(lines.value(r, c::Qty)));
            sheet.setText(row, 6, XwFormat::fieldText(lines.value(r, c::Price)));
            // Each line's total is a formula, so a changed quantity or price recomputes it; row 12
            // gets "E12 * F12".
            sheet.setFormula(row, 7, QStringLiteral("E%1 * F%1").arg(row));
            ++row;
        }
        // A section without lines totals 0; a sum over no rows would read its own cell.
        if (row > first)
            sheet.setFormula(row, 7, QStringLiteral("sum(G%1:G%2)").arg(first).arg(row - 1));
        else
            sheet.setNumber(row, 7, 0);
        // Fluids sections leave one blank row before the next caption, parts sections two. With no
        // lines at all the totals fall on rows 7, 11, 16, 20, 25 and 29, row ends at 32 and 29 is
        // returned.
        row += section.partType == QLatin1String("F") ? 2 : 3;
    }
    vaSpread3->setActiveCell(6, 5);
    // The last row written: the total of the last section.
    return row - 3;
}

void frmPMselect::spanDetailRows()
{
    // Names, captions and descriptions run over the empty cells beside them.
    // Rows dropped after a truck's printout lose theirs, so every row is looked at.
    platform::Sheet& sheet = details();
    // Row 1's customer name spans columns 2 to 7; checking for a span first keeps it from being
    // added twice.
    if (!sheet.spanAt(1, 2))
        sheet.addSpan(1, 2, 1, 6);
    // Row 2 holds the unit in columns 2 to 3 and model and serial in 4 to 7; both spans go in
    // together, so one check covers them.
    if (!sheet.spanAt(2, 2)) {
        sheet.addSpan(2, 2, 1, 2);
        sheet.addSpan(2, 4, 1, 4);
    }
    // From row 3 on, captions and descriptions span columns 2 to 4, leaving quantity, price and
    // total free.
    for (int row = 3; row <= sheet.rowCount(); ++row)
        if (!sheet.spanAt(row, 2))
            sheet.addSpan(row, 2, 1, 3);
}

void frmPMselect::mnuPrintDetails_Click()
{
    // One answer holds for every truck in this run; without part numbers column 1 is hidden on
    // each printout.
    const bool partNumbers = platform::msgBox("Do you want to include part numbers on the printout?",
                                              platform::Buttons::YesNo)
                             == platform::Answer::Yes;
    showSheet(vaSpread3);
    platform::Sheet& sheet = details();
    for (const std::size_t i : m_stored) {
        // The run ends at the first stored index whose next index is not below the size of
        // Xwdeclr::PMTrucks.
        if (i + 1 >= Xwdeclr::PMTrucks.size())
            break;
        int used = 0;
        try {
            used = BuildDetailSheet(*Xwdeclr::PMTrucks[i]);
        } catch (const db::DbError& e) {
            forms::showDbError(e);
            break;
        }
        // Cutting the sheet to the last total keeps blank rows off the printout; spanDetailRows
        // gives the dropped rows their spans again on the next build.
        sheet.setRowCount(used);
        sheet.setColumnHidden(1, !partNumbers);
        platform::SheetPrintOptions options;
        options.header = QStringLiteral("&B&CPM Part Listing");
        options.headings = false;
        const bool printed = platform::printSheet(sheet, platform::printer(), options);
        // The sheet goes back to blank and 100 rows whether printing worked or not, before the run
        // may stop.
        sheet.clearData({{1, 1}, {used, DetailColumns}});
        sheet.setRowCount(DetailRows);
        if (!printed)
            break;
        // Without a printer each truck's listing is a file of its own.
        platform::tellPdfWritten(platform::printer());
    }
    // Leaves the sheets as the screen shows them: part numbers visible and the summary on top.
    sheet.setColumnHidden(1, false);
    showSheet(vaSpread1);
}

void frmPMselect::mnuSaveExcel_Click()
{
    // Letters, agreements and budget spreadsheets share the data folder's "letters".
    const QString folder = platform::dataFolder() + QStringLiteral("/letters");
    QDir().mkpath(folder);
    // The dialog opens in the letters folder, made just before so it exists; a cancelled dialog
    // gives an empty path and ends here.
    QString path = platform::fileDialogs().saveFile("Save as Excel 5 file", folder, "Excel files (*.xlsx)");
    if (path.isEmpty())
        return;
    // A name typed without the extension gets ".xlsx"; the test ignores case, so "Budget.XLSX" is
    // kept as typed.
    if (!path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        path += QLatin1String(".xlsx");
    QString error;
    // Only the summary sheet is written; on failure the writer's own error text is shown.
    if (!platform::writeSheetXlsx(summary(), path, &error))
        platform::msgBox(error, platform::Buttons::Ok, platform::Icon::Exclamation);
}

void frmPMselect::mnuPrintBudgetAgreement_Click()
{
    // Nothing happens when the editor window cannot be had as a TxControlLink; otherwise it loads
    // the budget agreement.
    if (auto* editor = XwWindows::loadAs<TxControlLink>(XwWindows::Window::frmTxControl))
        editor->LoadPMBudgetAgreement();
}

void frmPMselect::mnuPrintStandardAgreement_Click()
{
    // Same as the budget agreement, with the standard agreement's text.
    if (auto* editor = XwWindows::loadAs<TxControlLink>(XwWindows::Window::frmTxControl))
        editor->LoadPMAgreement();
}
