/*
 * Reads the job windows' parts grids into a ServiceJob's part lists, sums their Total column and
 * colours the cells that saving would refuse. Every path goes through the same checks: rowRead
 * decides which rows count, and cellAmount parses and range-checks a quantity or price. partLines
 * builds tab-separated part lines only after every cell has passed, so a BadPartsCell is thrown
 * before any job changes. GridTotal and MarkBadPartsCells apply the same checks without throwing,
 * so the total and the colours agree with what a save would take.
 */
#include "PartsGrids.h"

#include "JobCalculator.h"
#include "ProposalJobs.h"
#include "ServiceJob.h"
#include "XwFormat.h"
#include "Xwdeclr.h"
#include "platform/MessageBoxes.h"
#include "platform/Sheet.h"
#include "platform/SheetView.h"

#include <QColor>
#include <QStringList>
#include <cmath>
#include <stdexcept>
#include <variant>

namespace {

// Where a grid keeps its quantity and price, and whether rows with no part number and no
// description are skipped.
struct GridColumns
{
    int qty;
    int price;
    bool skipBlank;
};

GridColumns columnsOf(int list)
{
    // Miscellaneous grids hold quantity and price in columns 3 and 4 and skip blank rows; the
    // recommended and additional grids use columns 5 and 6 and read every row.
    return list == XwSupprt::Miscellaneous ? GridColumns{3, 4, true} : GridColumns{5, 6, false};
}

// Whether SAVE reads the row: a miscellaneous row with neither part number nor description is
// passed over.
bool rowRead(const platform::Sheet& grid, int row, const GridColumns& cols)
{
    return !cols.skipBlank || !grid.text(row, 1).trimmed().isEmpty() || !grid.text(row, 2).trimmed().isEmpty();
}

// The quantity or the price a cell holds, or what SAVE refuses in it: no number, or a quantity a
// part line cannot hold.
std::variant<double, XwSupprt::BadPartsCell> cellAmount(const platform::Sheet& grid, int row, int col, bool qty)
{
    const QString text = grid.text(row, col);
    const std::optional<double> n = XwSupprt::ReadGridNumber(text);
    const char* what = qty ? "quantity" : "price";
    if (!n)
        return XwSupprt::BadPartsCell{row, col, QStringLiteral("the %1 \"%2\" is not a number.").arg(what, text.trimmed())};
    if (!qty)
        return *n;
    try {
        // The quantity is checked by formatting it as a part line would and letting LineQuantity
        // reject it; the overflow_error it throws becomes a bad cell. Example: "40000" is refused,
        // while "12" passes.
        ServiceJob::LineQuantity(XwFormat::number(*n, "#0.#"));
        return *n;
    } catch (const std::overflow_error&) {
        return XwSupprt::BadPartsCell{
            row, col, QStringLiteral("the quantity \"%1\" does not lie between -32768 and 32767.").arg(text.trimmed())};
    }
}

// The part lines of a grid's rows; every cell is checked before the caller appends any.
QStringList partLines(const platform::Sheet& grid, const GridColumns& cols, bool trimNames)
{
    QStringList lines;
    for (int row = 1; row <= grid.rowCount(); ++row) {
        if (!rowRead(grid, row, cols))
            continue;
        QString partNo = grid.text(row, 1);
        QString desc = grid.text(row, 2);
        if (trimNames) {
            partNo = partNo.trimmed();
            desc = desc.trimmed();
        }
        // Index 0 is the quantity and index 1 the price. Each is checked and formatted in turn,
        // and the first bad one ends the whole read.
        QString amounts[2];
        for (int i = 0; i < 2; ++i) {
            const auto read = cellAmount(grid, row, i == 0 ? cols.qty : cols.price, i == 0);
            if (const auto* bad = std::get_if<XwSupprt::BadPartsCell>(&read))
                throw *bad;
            amounts[i] = XwFormat::number(std::get<double>(read), i == 0 ? "#0.#" : "#,###.00");
        }
        // Example: part "A12", description "Filter", quantity 2 and price 1234.5 give
        // "A12\tFilter\t2\t1,234.50".
        lines << partNo + '\t' + desc + '\t' + amounts[0] + '\t' + amounts[1];
    }
    return lines;
}

// The look of a cell that SAVE would refuse.
const QColor kBadCell(255, 192, 192);

} // namespace

namespace XwSupprt {

void AddToPartsList(ServiceJob& job, int list, const QString& partLine)
{
    // Any value other than Recommended or Additional goes to the miscellaneous list.
    if (list == Recommended)
        job.AddItemRecParts(partLine);
    else if (list == Additional)
        job.AddItemAddParts(partLine);
    else
        job.AddItemMiscParts(partLine);
}

std::optional<double> ReadGridNumber(const QString& text)
{
    // As the grid reads a cell for its Total formula.
    const QString trimmed = text.trimmed();
    // A blank cell or a lone point reads as 0, matching how a zero quantity is shown.
    if (trimmed.isEmpty() || trimmed == QLatin1String("."))
        return 0.0;
    bool ok = false;
    const double value = platform::Sheet::readNumber(trimmed, &ok);
    // A parsed infinity or NaN is refused, just like text that does not parse.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double GridTotal(const platform::Sheet& grid, int list)
{
    const GridColumns cols = columnsOf(list);
    double total = 0;
    for (int row = 1; row <= grid.rowCount(); ++row) {
        if (rowRead(grid, row, cols)
            && (std::holds_alternative<XwSupprt::BadPartsCell>(cellAmount(grid, row, cols.qty, true))
                || std::holds_alternative<XwSupprt::BadPartsCell>(cellAmount(grid, row, cols.price, false))))
            continue;
        // The Total column is the one after the price. Each row's amount is taken as cents before
        // it is added, so the sum matches what the grid shows.
        total = JobCalculator::sum(total, JobCalculator::cents(grid.number(row, cols.price + 1)));
    }
    return total;
}

void MarkBadPartsCells(platform::Sheet& grid, int list)
{
    const GridColumns cols = columnsOf(list);
    platform::Sheet::Batch batch(grid);
    for (int row = 1; row <= grid.rowCount(); ++row) {
        const bool read = rowRead(grid, row, cols);
        for (int col : {cols.qty, cols.price}) {
            // Rows that are not read are never marked, so a miscellaneous row emptied of part
            // number and description loses its mark.
            const bool bad = read && std::holds_alternative<XwSupprt::BadPartsCell>(cellAmount(grid, row, col, col == cols.qty));
            const QColor now = grid.style(row, col).background;
            // The background is written only when it has to change, so an unchanged grid is not
            // rewritten.
            if (bad && now != kBadCell)
                grid.setBackground({{row, col}, {row, col}}, kBadCell);
            else if (!bad && now == kBadCell)
                grid.setBackground({{row, col}, {row, col}}, QColor());
        }
    }
}

void CheckPartsGrid(const platform::SheetView& grid, int list)
{
    if (!grid.isHidden())
        partLines(grid.sheet(), columnsOf(list), false);
}

void ReadPartsGrid(const platform::SheetView& grid, int list)
{
    ReadPartsGrid(Xwdeclr::CurrentJob(), grid, list);
}

void ReadPartsGrid(ServiceJob& job, const platform::SheetView& grid, int list)
{
    if (grid.isHidden())
        return;
    const QStringList lines = partLines(grid.sheet(), columnsOf(list), false);
    for (const QString& line : lines)
        AddToPartsList(job, list, line);
}

void ReadMiscPartsGrid(const platform::Sheet& grid)
{
    ReadMiscPartsGrid(Xwdeclr::CurrentJob(), grid);
}

void ReadMiscPartsGrid(ServiceJob& job, const platform::Sheet& grid)
{
    // The lines are built before the restart, so a bad cell throws while the job still holds its
    // old lists.
    const QStringList lines = partLines(grid, columnsOf(Miscellaneous), true);
    job.RestartPartLists(-1);
    for (const QString& line : lines)
        job.AddItemMiscParts(line);
}

void ShowBadPartsCell(platform::SheetView& grid, const QString& gridName, const BadPartsCell& bad)
{
    platform::msgBox(QStringLiteral("%1, row %2: %3").arg(gridName).arg(bad.row).arg(bad.problem), platform::Buttons::Ok,
                     platform::Icon::Exclamation);
    // The active cell moves to the bad one, so the clerk lands on it after closing the message.
    grid.setActiveCell(bad.row, bad.column);
    grid.setFocus();
}

} // namespace XwSupprt

namespace Xwdeclr {

void ApplyMarkupToColumn(platform::Sheet& grid, int column)
{
    platform::Sheet::Batch batch(grid);
    for (int row = 1; row <= grid.rowCount(); ++row)
        grid.setText(row, column, XwFormat::number(ParseAmount(grid.text(row, column)) * MarkUpFactor * PriceFactor, "#,###.#0"));
}

} // namespace Xwdeclr
