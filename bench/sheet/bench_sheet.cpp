// A sheet of 10,000 rows x 20 columns with a formula in every row: fill (with a view over it)
// and recalculation, alternated with the same fill into a plain QTableWidget (the harness's
// pairs); then one edit and what it recalculates (beside an edit no formula reads), every formula
// recalculated (beside the same sums computed directly) and the .xlsx export (beside the same
// cells written as CSV), each in pairs too (bench_sheet [pairs], at least 5).
#include "Harness.h"
#include "platform/Sheet.h"
#include "platform/SheetView.h"
#include "platform/SheetXlsx.h"

#include <QApplication>
#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>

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
    // An edit that a formula reads beside one of a cell no formula reads: what the recalculation adds.
    bench::Alternation edit("one edit, its row recalculated", bench::Ratio::Time);
    edit.ours("edit of a formula's input", [&] { return bench::seconds([&] { sheet.setText(Rows / 2, 6, QString::number(++edits)); }); });
    edit.reference("the same edit of a cell no formula reads", [&] {
        return bench::seconds([&] { sheet.setText(Rows / 2, 1, QStringLiteral("P%1").arg(++edits)); });
    });
    const double editMs = edit.run(runs).front().oursMedianSeconds * 1000;
    if (sheet.number(Rows / 2, Cols) == before)
        std::fprintf(stderr, "the edit was not recalculated\n");

    double checksum = 0;
    bench::Alternation recalc("every formula recalculated", bench::Ratio::Time);
    recalc.ours("recalculate", [&] { return bench::seconds([&] { sheet.recalculate(); }); });
    recalc.reference("the same sums computed from the cells' numbers", [&] {
        return bench::seconds([&] {
            for (int r = 1; r <= Rows; ++r) {
                double sum = 0;
                for (int c = 7; c <= 19; ++c)
                    sum += sheet.number(r, c);
                checksum += (sheet.number(r, 3) + sheet.number(r, 4) + sheet.number(r, 5)) * sheet.number(r, 6) + sum;
            }
        });
    });
    const double recalcAllMs = recalc.run(runs).front().oursMedianSeconds * 1000;

    QTemporaryDir dir;
    bench::Alternation xlsx(".xlsx export", bench::Ratio::Time);
    xlsx.ours(".xlsx", [&] {
        return bench::seconds([&] {
            if (!platform::writeSheetXlsx(sheet, dir.filePath("bench.xlsx")))
                std::fprintf(stderr, "the export failed\n");
        });
    });
    xlsx.reference("the same cells written as CSV text", [&] {
        return bench::seconds([&] {
            QFile f(dir.filePath("bench.csv"));
            if (!f.open(QIODevice::WriteOnly))
                return;
            QTextStream out(&f);
            for (int r = 1; r <= Rows; ++r) {
                for (int c = 1; c <= Cols; ++c)
                    out << (c > 1 ? "," : "") << sheet.text(r, c);
                out << '\n';
            }
        });
    });
    const double xlsxMs = xlsx.run(runs).front().oursMedianSeconds * 1000;

    std::printf("sheet of %d rows x %d columns, a formula per row, medians of the pairs above\n", Rows, Cols);
    std::printf("  fill with recalculation                 %8.2f ms   (target: fill + one edit under 50 ms)\n", fillMs);
    std::printf("  one edit, its row recalculated          %8.3f ms\n", editMs);
    std::printf("  fill + one edit                         %8.2f ms\n", fillMs + editMs);
    std::printf("  every formula recalculated              %8.2f ms\n", recalcAllMs);
    std::printf("  .xlsx export                            %8.2f ms\n", xlsxMs);
    if (checksum == 0)
        std::fprintf(stderr, "the sheet held no numbers\n");
    return 0;
}
