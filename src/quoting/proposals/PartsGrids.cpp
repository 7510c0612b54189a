#include "PartsGrids.h"

#include "ProposalJobs.h"
#include "ServiceJob.h"
#include "XwFormat.h"
#include "Xwdeclr.h"
#include "platform/Sheet.h"
#include "platform/SheetView.h"

#include <QStringList>

namespace {

struct GridColumns
{
    int qty;
    int price;
    bool skipBlank;
};

// The part lines of a grid's rows; every quantity is checked before the caller appends any.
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
        const QString qty = XwFormat::number(Xwdeclr::ParseAmount(grid.text(row, cols.qty)), "#0.#");
        const QString price = XwFormat::number(Xwdeclr::ParseAmount(grid.text(row, cols.price)), "#,###.00");
        ServiceJob::LineQuantity(qty);
        lines << partNo + '\t' + desc + '\t' + qty + '\t' + price;
    }
    return lines;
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

void ReadPartsGrid(const platform::SheetView& grid, int list)
{
    if (grid.isHidden())
        return;
    const bool misc = list == Miscellaneous;
    const QStringList lines = partLines(grid.sheet(), misc ? GridColumns{3, 4, true} : GridColumns{5, 6, false}, false);
    ServiceJob& job = Xwdeclr::CurrentJob();
    for (const QString& line : lines)
        AddToPartsList(job, list, line);
}

void ReadMiscPartsGrid(const platform::Sheet& grid)
{
    const QStringList lines = partLines(grid, {3, 4, true}, true);
    ServiceJob& job = Xwdeclr::CurrentJob();
    job.RestartPartLists(-1);
    for (const QString& line : lines)
        job.AddItemMiscParts(line);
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
