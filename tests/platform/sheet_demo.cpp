// A window with a budget sheet, for looking at the sheet as a person would: type into it,
// Ctrl+P prints it to the PDF named first on the command line, Ctrl+E exports it to the .xlsx
// file named second.
#include "platform/PrinterCanvas.h"
#include "platform/Sheet.h"
#include "platform/SheetPrinter.h"
#include "platform/SheetView.h"
#include "platform/SheetXlsx.h"

#include <QApplication>
#include <QLabel>
#include <QShortcut>
#include <QVBoxLayout>

using namespace platform;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString pdf = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("sheet.pdf");
    const QString xlsx = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("sheet.xlsx");

    // The sheet is addressed as (row, column) from 1, with column 1 as A, as the formulas below
    // show. Rows 1 and 2 are headings, rows 3 to 5 hold one truck each and row 6 the fleet total,
    // across columns A to S.
    Sheet sheet(6, 19);
    sheet.setHeadings({"Truck", "Truck", "Unit"});
    const QStringList groups{"Basic (250 hrs.)", "Basic + (1000 hrs.)", "Comprehensive (2000 hrs.)"};
    const quint32 colours[] = {0xFFFF, 0xFF00, 0xFF};
    for (int g = 0; g < 3; ++g) {
        const int first = 4 + 5 * g;
        sheet.setText(1, first, groups[g]);
        // The plan's name in row 1 spans its five columns.
        sheet.addSpan(1, first, 1, 5);
        const QStringList names{"Parts", "Fluids", "Labor", "Qty", "Total"};
        for (int i = 0; i < 5; ++i)
            sheet.setText(2, first + i, names[i]);
        // Both heading rows of a plan share one background, taken per plan from the table above.
        sheet.setBackground({{1, first}, {2, first + 4}}, Sheet::colorFromBgr(colours[g]));
        sheet.setColumnWidth(first + 4, 12);
    }
    sheet.setText(1, 19, "Truck");
    sheet.setText(2, 19, "Total");
    sheet.setBackground({{1, 19}, {2, 19}}, Sheet::colorFromBgr(0xFF0000));
    sheet.setBold({{1, 1}, {2, 19}}, true);
    sheet.setCentred({{1, 1}, {2, 19}}, true);
    sheet.setLocked({{1, 1}, {2, 19}}, true);
    for (int c : {1, 2, 19})
        sheet.setColumnWidth(c, 14);
    // Rows 3 to 6 from column D to S share one number format.
    sheet.setFormat({{3, 4}, {6, 19}}, SheetNumberFormat::number(2, true));
    const QStringList models{"FM25", "GX40", "RT15"};
    for (int r = 3; r <= 5; ++r) {
        sheet.setText(r, 1, models[r - 3]);
        sheet.setText(r, 2, QString("SN%1").arg(1000 + r));
        sheet.setText(r, 3, QString::number(r - 2));
        // Each plan's Total is (Parts + Fluids + Labor) * Qty on the same row; for row 3 the first
        // one reads (D3+E3+F3)*G3 in H3.
        sheet.setFormula(r, 8, QString("(D%1+E%1+F%1)*G%1").arg(r));
        sheet.setFormula(r, 13, QString("(I%1+J%1+K%1)*L%1").arg(r));
        sheet.setFormula(r, 18, QString("(N%1+O%1+P%1)*Q%1").arg(r));
        // Column S adds the row's three plan totals.
        sheet.setFormula(r, 19, QString("H%1+M%1+R%1").arg(r));
        // The computed cells are locked like the headings, leaving only the entry cells open.
        for (int c : {8, 13, 18, 19})
            sheet.setLocked({{r, c}, {r, c}}, true);
    }
    sheet.setText(6, 1, "Fleet");
    // S6 sums the three trucks' row totals.
    sheet.setFormula(6, 19, "sum(S3:S5)");
    // The box outlines the first plan's entry and total cells, D3 to H5.
    sheet.addBox({{3, 4}, {5, 8}}, Qt::darkYellow);

    QWidget window;
    window.setWindowTitle("Budget sheet");
    auto* layout = new QVBoxLayout(&window);
    auto* view = new SheetView(&sheet);
    view->setObjectName("vaSpread1");
    auto* status = new QLabel("Type numbers; Ctrl+P prints, Ctrl+E exports");
    layout->addWidget(view);
    layout->addWidget(status);
    // Each edit shows the edited cell's address, column letters then row, together with the text
    // S6 shows at that moment.
    QObject::connect(view, &SheetView::cellEdited, status, [status, &sheet](int row, int col) {
        status->setText(QString("Edited %1%2; fleet total %3")
                            .arg(SheetFormula::columnName(col))
                            .arg(row)
                            .arg(sheet.displayText(6, 19)));
    });
    // The shortcuts capture by reference; sheet, status, pdf and xlsx are locals of main that live
    // until exec returns.
    new QShortcut(QKeySequence("Ctrl+P"), &window, [&] {
        PrinterCanvas canvas;
        PrintSetup setup;
        setup.outputFile = pdf;
        canvas.setPrintSetup(setup);
        SheetPrintOptions options;
        options.header = "Balanced Budget PM Plan for \r\nAcme Lift Co";
        options.footer = "&CPage &P";
        options.orientation = Orientation::Landscape;
        // printSheet answers only true or false, so a failure is reported without detail.
        status->setText(printSheet(sheet, canvas, options) ? "Printed to " + pdf : "Printing failed");
    });
    new QShortcut(QKeySequence("Ctrl+E"), &window, [&] {
        QString error;
        // On failure writeSheetXlsx fills error, which is shown as it is.
        status->setText(writeSheetXlsx(sheet, xlsx, &error) ? "Exported to " + xlsx : error);
    });
    window.resize(1200, 320);
    window.show();
    // The cursor starts in D3, the first entry cell of the first truck.
    view->setActiveCell(3, 4);
    view->setFocus();
    return app.exec();
}
