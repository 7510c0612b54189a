// A sheet of 10,000 rows x 20 columns with a formula in every row: fill (with a view over it)
// and recalculation, alternated with the same fill into a plain QTableWidget (the harness's
// pairs); then one edit and what it recalculates, every formula recalculated and the .xlsx
// export, the best of n runs (default 5) of each.
#include "Harness.h"
#include "platform/Sheet.h"
#include "platform/SheetView.h"
#include "platform/SheetXlsx.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int Rows = 10000;
constexpr int Cols = 20;

// The texts of one cell, made once so that only the filling is timed.
QList<QStringList> makeTexts()
{
    QList<QStringList> rows;
    rows.reserve(Rows);
    for (int r = 1; r <= Rows; ++r) {
        QStringList row;
        for (int c = 1; c < Cols; ++c)
            row << (c <= 2 ? QStringLiteral("P%1-%2").arg(r).arg(c) : QString::number(r % 97 + c * 0.25, 'f', 2));
        rows << row;
    }
    return rows;
}

double best(int runs, const std::function<double()>& once)
{
    double b = 1e100;
    for (int i = 0; i < runs; ++i)
        b = std::min(b, once());
    return b;
}

double ms(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

void fill(platform::Sheet& sheet, const QList<QStringList>& texts)
{
    platform::Sheet::Batch batch(sheet);
    sheet.setRowCount(Rows);
    for (int r = 1; r <= Rows; ++r) {
        const QStringList& row = texts[r - 1];
        for (int c = 1; c < Cols; ++c)
            sheet.setText(r, c, row[c - 1]);
        sheet.setFormula(r, Cols, QStringLiteral("(C%1+D%1+E%1)*F%1+sum(G%1:S%1)").arg(r));
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const QList<QStringList> texts = makeTexts();

    bench::Alternation fills(QString("fill of a sheet of %1 rows x %2 columns, a formula per row, view attached").arg(Rows).arg(Cols), bench::Ratio::Time);
    fills.ours("sheet", [&] {
        platform::Sheet sheet(0, Cols);
        platform::SheetView view(&sheet);
        return bench::seconds([&] { fill(sheet, texts); });
    });
    fills.reference("QTableWidget", [&] {
        QTableWidget table(0, Cols);
        return bench::seconds([&] {
            table.setRowCount(Rows);
            for (int r = 0; r < Rows; ++r) {
                const QStringList& row = texts[r];
                for (int c = 0; c < Cols - 1; ++c)
                    table.setItem(r, c, new QTableWidgetItem(row[c]));
                table.setItem(r, Cols - 1, new QTableWidgetItem(QString()));
            }
        });
    });
    const double fillMs = fills.run().front().oursMedianSeconds * 1000;

    platform::Sheet sheet(0, Cols);
    platform::SheetView view(&sheet);
    fill(sheet, texts);
    const double before = sheet.number(Rows / 2, Cols);
    int edits = 0;
    const double editMs = best(runs, [&] {
        QElapsedTimer t;
        t.start();
        sheet.setText(Rows / 2, 6, QString::number(++edits));
        return ms(t);
    });
    if (sheet.number(Rows / 2, Cols) == before)
        std::fprintf(stderr, "the edit was not recalculated\n");
    const double recalcAllMs = best(runs, [&] {
        QElapsedTimer t;
        t.start();
        sheet.recalculate();
        return ms(t);
    });

    QTemporaryDir dir;
    const double xlsxMs = best(std::min(runs, 3), [&] {
        QElapsedTimer t;
        t.start();
        if (!platform::writeSheetXlsx(sheet, dir.filePath("bench.xlsx")))
            std::fprintf(stderr, "the export failed\n");
        return ms(t);
    });

    std::printf("sheet of %d rows x %d columns, a formula per row, best of %d runs\n", Rows, Cols, runs);
    std::printf("  fill with recalculation (median above)  %8.2f ms   (target: fill + one edit under 50 ms)\n", fillMs);
    std::printf("  one edit, its row recalculated          %8.3f ms\n", editMs);
    std::printf("  fill + one edit                         %8.2f ms\n", fillMs + editMs);
    std::printf("  every formula recalculated              %8.2f ms\n", recalcAllMs);
    std::printf("  .xlsx export                            %8.2f ms\n", xlsxMs);
    return 0;
}
