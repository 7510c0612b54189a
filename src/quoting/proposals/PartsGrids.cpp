#include "PartsGrids.h"

#include "JobCalculator.h"
#include "ProposalJobs.h"
#include "ServiceJob.h"
#include "XwFormat.h"
#include "Xwdeclr.h"
#include "platform/MessageBoxes.h"
#include "platform/Sheet.h"
#include "platform/SheetView.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>
#include <stdexcept>

namespace {

struct GridColumns
{
    int qty;
    int price;
    bool skipBlank;
};

double cellNumber(const platform::Sheet& grid, int row, int col, const char* what)
{
    const QString text = grid.text(row, col);
    if (const std::optional<double> n = XwSupprt::ReadGridNumber(text))
        return *n;
    throw XwSupprt::BadPartsCell{row, col, QStringLiteral("the %1 \"%2\" is not a number.").arg(what, text.trimmed())};
}

// The part lines of a grid's rows; every cell is checked before the caller appends any.
QStringList partLines(const platform::Sheet& grid, const GridColumns& cols, bool trimNames)
{
    QStringList lines;
    for (int row = 1; row <= grid.rowCount(); ++row) {
        QString partNo = grid.text(row, 1);
        QString desc = grid.text(row, 2);
        if (cols.skipBlank && partNo.trimmed().isEmpty() && desc.trimmed().isEmpty())
            continue;
        if (trimNames) {
            partNo = partNo.trimmed();
            desc = desc.trimmed();
        }
        const QString qty = XwFormat::number(cellNumber(grid, row, cols.qty, "quantity"), "#0.#");
        const QString price = XwFormat::number(cellNumber(grid, row, cols.price, "price"), "#,###.00");
        try {
            ServiceJob::LineQuantity(qty);
        } catch (const std::overflow_error&) {
            throw XwSupprt::BadPartsCell{
                row, cols.qty,
                QStringLiteral("the quantity \"%1\" does not lie between -32768 and 32767.").arg(grid.text(row, cols.qty).trimmed())};
        }
        lines << partNo + '\t' + desc + '\t' + qty + '\t' + price;
    }
    return lines;
}

GridColumns columnsOf(int list)
{
    return list == XwSupprt::Miscellaneous ? GridColumns{3, 4, true} : GridColumns{5, 6, false};
}

} // namespace

namespace XwSupprt {

void AddToPartsList(ServiceJob& job, int list, const QString& partLine)
{
    if (list == Recommended)
        job.AddItemRecParts(partLine);
    else if (list == Additional)
        job.AddItemAddParts(partLine);
    else
        job.AddItemMiscParts(partLine);
}

std::optional<double> ReadGridNumber(const QString& text)
{
    // Sign, "$", the whole part (commas only between groups of three), the fraction, an exponent.
    static const QRegularExpression form(
        QStringLiteral(R"(^([-+]?)\$?(\d{1,3}(?:,\d{3})+|\d*)(\.\d*)?([eE][-+]?\d+)?$)"));
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed == QLatin1String("."))
        return 0.0;
    const QRegularExpressionMatch m = form.match(trimmed);
    const QString whole = m.captured(2);
    const QString fraction = m.captured(3);
    if (!m.hasMatch() || (whole.isEmpty() && fraction.size() < 2))
        return std::nullopt;
    bool ok = false;
    const double value = (QString(whole).remove(',') + fraction + m.captured(4)).toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return m.captured(1) == QLatin1String("-") ? -value : value;
}

double GridTotal(const platform::Sheet& grid, int totalColumn)
{
    double total = 0;
    for (int row = 1; row <= grid.rowCount(); ++row)
        total = JobCalculator::sum(total, JobCalculator::cents(grid.number(row, totalColumn)));
    return total;
}

void CheckPartsGrid(const platform::SheetView& grid, int list)
{
    if (!grid.isHidden())
        partLines(grid.sheet(), columnsOf(list), false);
}

void ReadPartsGrid(const platform::SheetView& grid, int list)
{
    if (grid.isHidden())
        return;
    const QStringList lines = partLines(grid.sheet(), columnsOf(list), false);
    ServiceJob& job = Xwdeclr::CurrentJob();
    for (const QString& line : lines)
        AddToPartsList(job, list, line);
}

void ReadMiscPartsGrid(const platform::Sheet& grid)
{
    const QStringList lines = partLines(grid, columnsOf(Miscellaneous), true);
    ServiceJob& job = Xwdeclr::CurrentJob();
    job.RestartPartLists(-1);
    for (const QString& line : lines)
        job.AddItemMiscParts(line);
}

void ShowBadPartsCell(platform::SheetView& grid, const QString& gridName, const BadPartsCell& bad)
{
    platform::msgBox(QStringLiteral("%1, row %2: %3").arg(gridName).arg(bad.row).arg(bad.problem), platform::Buttons::Ok,
                     platform::Icon::Exclamation);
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
