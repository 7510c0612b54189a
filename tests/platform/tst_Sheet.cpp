// The sheet: formulas, recalculation, clearing, printing (recorded and as a PDF), the .xlsx
// file read back, and the view driven by keys.
#include "platform/PrinterCanvas.h"
#include "PdfText.h"
#include "XlsxRead.h"
#include "platform/RecordingCanvas.h"
#include "platform/Sheet.h"
#include "platform/SheetPrinter.h"
#include "platform/SheetView.h"
#include "platform/SheetXlsx.h"

#include <QApplication>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace platform;

namespace {

// Text of a program's output, or empty when it cannot run.
using pdftext::run;

// A canvas whose printer runs out of paper after some lines of text.
class FailingCanvas : public RecordingCanvas {
public:
    // texts is the number of text lines drawn before the failure; the count falls by one per line.
    explicit FailingCanvas(int texts) : m_left(texts) {}

protected:
    void drawTextAt(double x, double y, const QString& line) override
    {
        // The failure is raised just before the texts-th line goes to the base class; the count
        // then goes below 0 and never reaches 0 again, so a later job is not failed a second time.
        if (--m_left == 0)
            setFailure("out of paper");
        RecordingCanvas::drawTextAt(x, y, line);
    }

private:
    int m_left;
};

// Types into the view as a person does: the first key opens the cell's editor, the rest go
// to the editor.
void type(QAbstractItemView& view, const QString& text)
{
    // The rest goes to the focus widget looked up only after the first key, because the editor
    // exists once that key has opened it.
    QTest::keyClicks(&view, text.left(1));
    QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
}

} // namespace

class tst_Sheet : public QObject
{
    Q_OBJECT

    // A1 2, B1 3, C1 4, D1 a text, E1 empty; G5 to G12 hold 1 to 8.
    static void fixture(Sheet& s)
    {
        // Row comes first, then column, both counted from 1: (1, 4) is D1.
        s.setText(1, 1, "2");
        s.setText(1, 2, "3");
        s.setText(1, 3, "4");
        s.setText(1, 4, "Oil filter");
        // G5 to G12 hold 1 to 8, so their sum is 36.
        for (int r = 5; r <= 12; ++r)
            s.setNumber(r, 7, r - 4);
    }

private slots:
    void formulas_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("error");
        // Values follow from the fixture A1 2, B1 3, C1 4: A1+B1*C1 = 2 + 12 = 14, and C1/A1/A1 =
        // 4 / 2 / 2 = 1 only when division groups from the left.
        QTest::newRow("product before sum") << "A1+B1*C1" << 14.0 << "";
        QTest::newRow("parentheses") << "(A1+B1)*C1" << 20.0 << "";
        QTest::newRow("minus from the left") << "A1-B1-C1" << -5.0 << "";
        QTest::newRow("division from the left") << "C1/A1/A1" << 1.0 << "";
        QTest::newRow("nested parentheses") << "((A1+B1)*(C1-A1))/5" << 2.0 << "";
        QTest::newRow("unary minus") << "-A1+B1" << 1.0 << "";
        QTest::newRow("blanks and case") << " a1 * b1 " << 6.0 << "";
        QTest::newRow("leading equals") << "=A1*B1" << 6.0 << "";
        // The $ markers are accepted and do not change the value: $A$1+1 = 3.
        QTest::newRow("absolute markers") << "$A$1+1" << 3.0 << "";
        QTest::newRow("sum of a block") << "sum(G5:G12)" << 36.0 << "";
        QTest::newRow("sum of a reversed block") << "SUM(G12:G5)" << 36.0 << "";
        QTest::newRow("sum of empty cells") << "Sum(H5:H12)" << 0.0 << "";
        // sum mixes a cell, a block and a number: 2 + (3 + 4) + 10 = 19.
        QTest::newRow("sum of several") << "sum(A1, B1:C1, 10)" << 19.0 << "";
        QTest::newRow("sum of nothing") << "sum()" << 0.0 << "";
        // D1 holds text and counts as 0, so D1*2+1 = 1, and in sum(A1:D1) it adds nothing to 2 + 3
        // + 4 = 9.
        QTest::newRow("text counts as 0") << "D1*2+1" << 1.0 << "";
        QTest::newRow("text in a block") << "sum(A1:D1)" << 9.0 << "";
        QTest::newRow("empty cell") << "E1+1" << 1.0 << "";
        // A cell beyond the sheet's size reads as empty instead of failing.
        QTest::newRow("beyond the sheet") << "Z999+1" << 1.0 << "";
        // QCOMPARE compares doubles fuzzily, which absorbs the binary rounding of 0.1 + 0.2.
        QTest::newRow("decimals") << "0.1+0.2" << 0.3 << "";
        // Division by zero still parses; the cell gets the #DIV/0! error with number 0 and shows
        // the error text.
        QTest::newRow("division by zero") << "A1/E1" << 0.0 << "#DIV/0!";
    }

    void formulas()
    {
        QFETCH(QString, formula);
        QFETCH(double, value);
        QFETCH(QString, error);
        Sheet s;
        fixture(s);
        // The formula goes into A3, outside every fixture cell, so it reads them without changing
        // them.
        QVERIFY2(s.setFormula(3, 1, formula), qPrintable(s.formulaError()));
        QCOMPARE(s.value(3, 1).error, error);
        QCOMPARE(s.value(3, 1).number, value);
        if (!error.isEmpty())
            QCOMPARE(s.displayText(3, 1), error);
    }

    void formulasThatCannotBeRead_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::newRow("ends early") << "A1+";
        QTest::newRow("unknown function") << "avg(A1:A3)";
        QTest::newRow("bracket missing") << "(A1+B1";
        QTest::newRow("bracket too many") << "A1+B1)";
        QTest::newRow("half a block") << "sum(A1:)";
        QTest::newRow("not a cell") << "ABCD1";
        QTest::newRow("column without row") << "D+E";
        QTest::newRow("empty") << "";
    }

    void formulasThatCannotBeRead()
    {
        QFETCH(QString, formula);
        Sheet s;
        s.setText(1, 1, "kept");
        // A formula that cannot be parsed returns false, sets formulaError and leaves the cell's
        // earlier text in place.
        QVERIFY(!s.setFormula(1, 1, formula));
        QVERIFY(!s.formulaError().isEmpty());
        QCOMPARE(s.text(1, 1), QString("kept"));
    }

    void formulaSpelling_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<int>("rowOffset");
        QTest::addColumn<QString>("canonical");
        // canonical writes cell names upper-case without blanks and adds rowOffset to each row;
        // with offset 1, sum(g12:g5) becomes SUM(G6:G13), the block also put top to bottom.
        QTest::newRow("product") << "E3 * F3" << 0 << "E3*F3";
        QTest::newRow("rows one lower") << "E3 * F3" << 1 << "E4*F4";
        QTest::newRow("sum") << "sum(g12:g5)" << 1 << "SUM(G6:G13)";
        QTest::newRow("brackets kept where needed") << "(d3+e3+f3)*g3" << 0 << "(D3+E3+F3)*G3";
        // Brackets are written only where precedence needs them: (H3*2)+M3 loses them, while
        // A1-(B1-C1) and -(A1+B1) keep them since dropping them would change the value.
        QTest::newRow("brackets dropped where not") << "(H3*2)+M3" << 0 << "H3*2+M3";
        QTest::newRow("right operand of minus") << "A1-(B1-C1)" << 0 << "A1-(B1-C1)";
        QTest::newRow("negated bracket") << "-(A1+B1)" << 0 << "-(A1+B1)";
    }

    void formulaSpelling()
    {
        QFETCH(QString, formula);
        QFETCH(int, rowOffset);
        QFETCH(QString, canonical);
        QCOMPARE(SheetFormula(formula).canonical(rowOffset), canonical);
    }

    // The budget summary: per row three group totals and their sum, the groups' inputs typed.
    void recalculatesWhatAnEditReaches()
    {
        // Four rows and 19 columns, A to S.
        Sheet s(4, 19);
        for (int r = 3; r <= 4; ++r) {
            // Column 8 is H, 13 is M, 18 is R and 19 is S: each group total is three inputs added
            // and multiplied by a count, and S adds the three totals.
            QVERIFY(s.setFormula(r, 8, QString("(D%1+E%1+F%1)*G%1").arg(r)));
            QVERIFY(s.setFormula(r, 13, QString("(I%1+J%1+K%1)*L%1").arg(r)));
            QVERIFY(s.setFormula(r, 18, QString("(N%1+O%1+P%1)*Q%1").arg(r)));
            QVERIFY(s.setFormula(r, 19, QString("H%1+M%1+R%1").arg(r)));
        }
        QVERIFY(s.setFormula(5, 19, "sum(S3:S4)"));
        QSignalSpy changed(&s, &Sheet::changed);
        {
            // The batch ends at the closing brace, where the changed signal is emitted once for
            // all six edits.
            Sheet::Batch batch(s);
            s.setText(3, 4, "100.00");
            s.setText(3, 5, "20.50");
            s.setText(3, 6, "45.00");
            s.setText(3, 7, "4");
            s.setText(3, 17, "1");
            // Column 14 is N; 1,000.00 reads as 1000 through its grouping comma.
            s.setText(3, 14, "1,000.00");
        }
        QCOMPARE(changed.count(), 1); // one note for the whole batch
        // H3 = (100 + 20.5 + 45) × 4 = 662, M3 = 0 with L3 empty, R3 = (1000 + 0 + 0) × 1 = 1000,
        // so S3 = 1662, and S5 sums S3:S4 with S4 at 0.
        QCOMPARE(s.number(3, 8), 662.0);
        QCOMPARE(s.number(3, 19), 1662.0);
        QCOMPARE(s.number(5, 19), 1662.0);

        // G3 going from 4 to 2 halves H3 to 331 and reaches S3 and S5 through the chain of
        // formulas.
        s.setText(3, 7, "2"); // outside a batch: at once
        QCOMPARE(s.number(3, 8), 331.0);
        QCOMPARE(s.number(3, 19), 1331.0);
        QCOMPARE(s.number(5, 19), 1331.0);
        // $123,456.78 reads as 123456.78; with Q4 = 1, R4 = 123456.78 and S5 = 1331 + 123456.78 =
        // 124787.78.
        s.setText(4, 14, "$123,456.78");
        s.setText(4, 17, "1");
        QCOMPARE(s.number(5, 19), 124787.78);

        // A formula replaced by a text stops counting; one put back counts again.
        s.setText(3, 19, "note");
        // S3 now holds text and counts as 0, so S5 = 0 + 123456.78.
        QCOMPARE(s.number(5, 19), 123456.78);
        QVERIFY(s.setFormula(3, 19, "h3+m3+r3"));
        QCOMPARE(s.number(5, 19), 124787.78);
    }

    void cyclesAreReportedNotFollowed()
    {
        Sheet s;
        QVERIFY(s.setFormula(1, 1, "B1+1"));
        QVERIFY(s.setFormula(1, 2, "C1+1"));
        QVERIFY(s.setFormula(1, 3, "A1*2")); // closes A1 -> B1 -> C1 -> A1
        QVERIFY(s.setFormula(1, 4, "A1+5")); // reads the cycle
        QVERIFY(s.setFormula(2, 1, "A2")); // reads itself
        QVERIFY(s.setFormula(3, 1, "sum(A1:A3)")); // its own block
        // Each cell on the cycle, a cell reading itself and a sum over its own block show #CIRC!;
        // D1 is outside the cycle but shows it too because it reads A1.
        for (const auto& [row, col] : {std::pair{1, 1}, {1, 2}, {1, 3}, {2, 1}, {3, 1}})
            QCOMPARE(s.displayText(row, col), QString("#CIRC!"));
        QCOMPARE(s.displayText(1, 4), QString("#CIRC!"));
        // With C1 a plain 10, B1 = 11, A1 = 12 and D1 = 17: the marked cells are evaluated again
        // once the cycle is gone.
        s.setText(1, 3, "10"); // the cycle broken
        QCOMPARE(s.number(1, 2), 11.0);
        QCOMPARE(s.number(1, 1), 12.0);
        QCOMPARE(s.number(1, 4), 17.0);
    }

    void clearingKeepsTheLook()
    {
        Sheet s(3, 7);
        // number(2, true) gives two decimals with thousands grouping: G1 = 1234.5 × 2 shows as
        // 2,469.00 and G3 = 1234.5 + 2 shows as 1,236.50.
        s.setFormat({{1, 6}, {3, 7}}, SheetNumberFormat::number(2, true));
        // colorFromBgr(0xFFFF) is yellow, as numberTextsAndColours checks.
        s.setBackground({{2, 6}, {2, 6}}, Sheet::colorFromBgr(0xFFFF));
        s.setLocked({{1, 7}, {3, 7}}, true);
        s.setText(1, 6, "1234.5");
        s.setText(2, 6, "2");
        QVERIFY(s.setFormula(1, 7, "F1*2"));
        QVERIFY(s.setFormula(3, 7, "sum(F1:F2)"));
        QCOMPARE(s.displayText(1, 7), QString("2,469.00"));
        QCOMPARE(s.displayText(3, 7), QString("1,236.50"));

        // Clearing A1:G2 empties texts and formulas but keeps formats, backgrounds, locks and the
        // row count.
        s.clearData({{1, 1}, {2, 7}});
        QCOMPARE(s.rowCount(), 3);
        QCOMPARE(s.text(1, 6), QString());
        QCOMPARE(s.formula(1, 7), QString());
        QCOMPARE(s.style(2, 6).background, QColor(Qt::yellow));
        QCOMPARE(s.style(1, 7).format, SheetNumberFormat::number(2, true));
        QVERIFY(!s.isEditable(1, 7));
        // G3 lies outside the cleared block and is recalculated from the now empty F1:F2 to 0.
        QCOMPARE(s.displayText(3, 7), QString("0.00")); // outside the block, recalculated

        s.setText(1, 6, "7");
        // The new 7 picks up the two-decimal format that survived the clearing.
        QCOMPARE(s.displayText(1, 6), QString("7.00"));
        QCOMPARE(s.number(3, 7), 7.0);

        // Dropping rows drops their formulas; what read them reads empty cells.
        QVERIFY(s.setFormula(2, 1, "F1*3"));
        // Shrunk to one row and grown back, row 2 is empty: the formula in A2 does not return.
        s.setRowCount(1);
        QCOMPARE(s.formula(2, 1), QString());
        s.setRowCount(3);
        QCOMPARE(s.text(2, 1), QString());
    }

    // Dropping rows drops what stands on them: texts, looks, spans and boxes; a span or a box
    // reaching into them ends at the new last row. Grown again, the rows are blank.
    void droppedRowsTakeTheirLook_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("spans");
        QTest::addColumn<QStringList>("boxes");
        // A span is listed as anchor row,col then rows x cols, a box as first:last cell; at 3 rows
        // the span over rows 2 to 4 is cut to 2 rows, the box over rows 2 to 6 ends at row 3, and
        // the row-5 span and box are gone.
        QTest::newRow("emptied") << 0 << QStringList{} << QStringList{};
        QTest::newRow("to row 3") << 3 << QStringList{"1,1 1x6", "2,2 2x2"} << QStringList{"1,1:1,6", "2,1:3,3"};
        QTest::newRow("to row 5") << 5 << QStringList{"1,1 1x6", "2,2 3x2", "5,1 1x6"}
                                  << QStringList{"1,1:1,6", "2,1:5,3", "5,2:5,2"};
        // Growing to 9 leaves every span and box as set up, since none reached past row 6.
        QTest::newRow("grown") << 9 << QStringList{"1,1 1x6", "2,2 3x2", "5,1 1x6"}
                               << QStringList{"1,1:1,6", "2,1:6,3", "5,2:5,2"};
    }
    void droppedRowsTakeTheirLook()
    {
        QFETCH(int, rows);
        QFETCH(QStringList, spans);
        QFETCH(QStringList, boxes);
        Sheet s(6, 6);
        s.addSpan(1, 1, 1, 6); // a heading
        s.addSpan(2, 2, 3, 2); // a block of three rows
        s.addSpan(5, 1, 1, 6); // a note line
        s.addBox({{1, 1}, {1, 6}});
        s.addBox({{2, 1}, {6, 3}});
        s.addBox({{5, 2}, {5, 2}});
        s.setBold({{5, 1}, {5, 1}}, true);
        s.setBackground({{5, 1}, {5, 6}}, Sheet::colorFromBgr(0xFFFF));
        s.setFormat({{4, 1}, {6, 6}}, SheetNumberFormat::number(2));
        s.setText(5, 1, "Note");
        s.setRowCount(rows);
        auto listed = [&] {
            QStringList sp, bx;
            for (const SheetSpan& x : s.spans())
                sp << QStringLiteral("%1,%2 %3x%4").arg(x.anchor.row).arg(x.anchor.col).arg(x.rows).arg(x.cols);
            for (const SheetBox& b : s.boxes())
                bx << QStringLiteral("%1,%2:%3,%4").arg(b.range.first.row).arg(b.range.first.col).arg(b.range.last.row).arg(b.range.last.col);
            return std::pair{sp, bx};
        };
        QCOMPARE(listed().first, spans);
        QCOMPARE(listed().second, boxes);
        // Growing to 8 shows whether dropped rows come back blank: below 5 rows, row 5's span,
        // text, bold and background are gone, and so is row 6's number format.
        s.setRowCount(8);
        if (rows < 5) {
            QVERIFY(!s.spanAt(5, 3));
            QCOMPARE(s.text(5, 1), QString());
            QVERIFY(s.style(5, 1) == SheetCellStyle{});
            QVERIFY(s.style(6, 6) == SheetCellStyle{});
        } else {
            // Where row 5 was kept, its bold survives the regrowth.
            QCOMPARE(s.style(5, 1).bold, true);
        }
    }

    void numberTextsAndColours_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<bool>("thousands");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("number");
        // The typed text is kept as typed, the number is parsed from it, and the display follows
        // the format: 1234.5 with two decimals and grouping shows as 1,234.50.
        QTest::newRow("grouped cents") << "1234.5" << 2 << true << "1,234.50" << 1234.5;
        QTest::newRow("typed with commas") << "1,234.5" << 2 << false << "1234.50" << 1234.5;
        QTest::newRow("dollars") << "$12" << 2 << true << "12.00" << 12.0;
        // The display rounds 0.285 up to 0.29 while number keeps 0.285.
        QTest::newRow("half a cent") << "0.285" << 2 << false << "0.29" << 0.285;
        // With no decimals 2.5 shows as 3.
        QTest::newRow("whole") << "2.5" << 0 << false << "3" << 2.5;
        QTest::newRow("negative") << "-1234.567" << 2 << true << "-1,234.57" << -1234.567;
        QTest::newRow("text stays text") << "n/a" << 2 << true << "n/a" << 0.0;
        // A comma that groups no thousands makes no number, rather than one ten times as large.
        QTest::newRow("decimal comma") << "1,5" << 2 << false << "1,5" << 0.0;
        QTest::newRow("group of two") << "1,23.5" << 2 << false << "1,23.5" << 0.0;
        // A comma is read as a thousands separator only before groups of three in front of the
        // point; anywhere else the text stays text with number 0.
        QTest::newRow("comma in the decimals") << "1.234,5" << 2 << false << "1.234,5" << 0.0;
        // Several groups work too: 12,345,678.9 with one decimal.
        QTest::newRow("millions") << "$12,345,678.9" << 1 << true << "12,345,678.9" << 12345678.9;
    }

    void numberTextsAndColours()
    {
        QFETCH(QString, typed);
        QFETCH(int, decimals);
        QFETCH(bool, thousands);
        QFETCH(QString, shown);
        QFETCH(double, number);
        Sheet s;
        s.setText(1, 1, typed);
        s.setFormat({{1, 1}, {1, 1}}, SheetNumberFormat::number(decimals, thousands));
        QCOMPARE(s.displayText(1, 1), shown);
        QCOMPARE(s.text(1, 1), typed);
        QCOMPARE(s.number(1, 1), number);
        // Colour numbers are blue-green-red.
        QCOMPARE(Sheet::colorFromBgr(0xFFFF), QColor(Qt::yellow));
        QCOMPARE(Sheet::colorFromBgr(0xFF00), QColor(Qt::green));
        QCOMPARE(Sheet::colorFromBgr(0xFF), QColor(Qt::red));
        QCOMPARE(Sheet::colorFromBgr(0xFF0000), QColor(Qt::blue));
    }

    // The parts detail sheet: a bold centred header, a page footer, 100 rows of which the
    // last are empty.
    void printsPagesWithHeaderAndFooter()
    {
        // 100 rows, only the first 30 filled; G holds E times F, 2 × 10.50 = 21.00 in the grouped
        // two-decimal format.
        Sheet s(100, 7);
        for (int r = 1; r <= 30; ++r) {
            s.setText(r, 1, QString("P%1").arg(r));
            s.setText(r, 5, "2");
            s.setText(r, 6, "10.50");
            QVERIFY(s.setFormula(r, 7, QString("E%1 * F%1").arg(r)));
        }
        s.setFormat({{1, 7}, {100, 7}}, SheetNumberFormat::number(2, true));
        // Column C is hidden, so its text must not print although it is set.
        s.setColumnHidden(3, true);
        s.setText(2, 3, "hidden text");
        RecordingCanvas canvas;
        // The check below expects letter paper again, so printSheet must set the paper size and
        // not keep the canvas's legal.
        canvas.setPaperSize(PaperSize::Legal); // left by an earlier printout
        SheetPrintOptions options;
        // &B makes bold, &C centres, &P gives the page number and &N the page count, as the checks
        // below show.
        options.header = "&B&CPM Part Listing";
        options.footer = "Page &P of &N";
        options.orientation = Orientation::Landscape;
        QVERIFY(printSheet(s, canvas, options));
        QCOMPARE(canvas.documentsEnded(), 1);
        QVERIFY(canvas.pageCount() >= 2);
        QCOMPARE(canvas.orientation(), Orientation::Landscape);
        QCOMPARE(canvas.paperSize(), PaperSize::Letter);
        QVERIFY(canvas.scaleWidth() > canvas.scaleHeight());

        const CanvasRecord* header = canvas.findText("PM Part Listing");
        QVERIFY(header);
        QVERIFY(header->font.bold);
        // Centred means the text's middle lies within 20 units of half the printable width.
        QVERIFY(qAbs(header->rect.center().x() - canvas.scaleWidth() / 2) < 20);
        for (int p = 1; p <= canvas.pageCount(); ++p) {
            const QStringList texts = canvas.textsOnPage(p);
            QVERIFY(texts.contains(QString("Page %1 of %2").arg(p).arg(canvas.pageCount())));
            QVERIFY(texts.contains("PM Part Listing"));
        }
        QVERIFY(canvas.findText("21.00"));
        QVERIFY(!canvas.findText("hidden text"));
        // Every row down to the row count is printed, the empty ones as grid cells.
        const auto boxes = canvas.records(CanvasRecord::Kind::Box);
        double lowest = 0;
        int lastPageBoxes = 0;
        for (const CanvasRecord& b : boxes)
            if (b.page == canvas.pageCount()) {
                lowest = std::max(lowest, b.rect.bottom());
                ++lastPageBoxes;
            }
        int rowsPrinted = 0;
        // A box at x 0 is the first cell of a printed row: 100 data rows plus one heading row per
        // page, so all rows down to 100 print, empty or not.
        for (const CanvasRecord& b : boxes)
            if (b.rect.x() == 0)
                ++rowsPrinted;
        QCOMPARE(rowsPrinted, 100 + canvas.pageCount()); // data rows and a heading row per page
        QVERIFY(lastPageBoxes > 0);
    }

    // A text wider than its cell prints smaller, whole; one too wide even so is cut with a mark,
    // never silently (a serial cut short reads as another truck's). Outside text in a header keeps
    // its "&".
    void tooWideTextsAndOutsideHeaderText()
    {
        Sheet s(2, 2);
        // Column A is 8 characters wide: the 10-character serial must shrink to fit, while 26
        // letters still do not fit and are cut.
        s.setColumnWidth(1, 8);
        s.setText(1, 1, "FG25N-1044");
        s.setText(2, 1, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        s.setText(1, 2, "fits");
        RecordingCanvas canvas;
        SheetPrintOptions options;
        // literalHeaderText doubles each & so B&P prints as written instead of starting a code;
        // the rest of the header still uses &B, &C and &P.
        options.header = "&B&C" + literalHeaderText("B&P Lift") + "  Page &P";
        QVERIFY(printSheet(s, canvas, options));
        const CanvasRecord* serial = canvas.findText("FG25N-1044");
        QVERIFY2(serial, qPrintable(canvas.textsOnPage(1).join('|')));
        QVERIFY(serial->font.size < options.font.size);
        const CanvasRecord* fits = canvas.findText("fits");
        QVERIFY(fits);
        QCOMPARE(fits->font.size, options.font.size);
        QStringList cut;
        for (const CanvasRecord& t : canvas.texts())
            if (t.text.startsWith("ABC"))
                cut << t.text;
        QCOMPARE(cut.size(), 1);
        // The cut text ends in an ellipsis, U+2026, and is shorter than the 26 letters.
        QVERIFY2(cut[0].endsWith(QChar(0x2026)) && cut[0].size() < 26, qPrintable(cut[0]));
        QVERIFY(canvas.findText("B&P Lift  Page 1"));
        // Every & is doubled, including those already doubled: A&&B & C becomes A&&&&B && C.
        QCOMPARE(literalHeaderText("A&&B & C"), "A&&&&B && C");
    }

    void printsABlock()
    {
        Sheet s(10, 5);
        for (int r = 1; r <= 10; ++r)
            for (int c = 1; c <= 5; ++c)
                s.setText(r, c, QString("r%1c%2").arg(r).arg(c));
        RecordingCanvas canvas;
        SheetPrintOptions options;
        // Rows 3 to 4 and columns 2 to 3, B3:C4, print only those four cells, row by row.
        options.block = SheetRange{{3, 2}, {4, 3}};
        QVERIFY(printSheet(s, canvas, options));
        QStringList cells;
        for (const CanvasRecord& t : canvas.texts())
            if (t.text.startsWith('r'))
                cells << t.text;
        QCOMPARE(cells, QStringList({"r3c2", "r3c3", "r4c2", "r4c3"}));
    }

    void aFailedPrintEndsCleanly()
    {
        Sheet s(200, 3);
        for (int r = 1; r <= 200; ++r)
            s.setText(r, 1, QString::number(r));
        // The printer fails at the 50th text line, well before 200 rows are done; printSheet must
        // then kill the document, not end it.
        FailingCanvas canvas(50);
        QVERIFY(!printSheet(s, canvas));
        QCOMPARE(canvas.documentsKilled(), 1);
        QCOMPARE(canvas.documentsEnded(), 0);
        // No new failure and no error left over; the canvas's counter is already past 0, so the
        // second job runs to the end.
        canvas.setFailure({});
        canvas.clearError();
        QVERIFY(printSheet(s, canvas)); // the next job prints
        QCOMPARE(canvas.documentsEnded(), 1);
    }

    void printsToPdf()
    {
        QTemporaryDir dir;
        Sheet s(60, 19);
        s.setText(1, 1, "Truck");
        s.setText(1, 4, "Basic (250 hrs.)");
        s.addSpan(1, 4, 1, 5);
        s.setBackground({{1, 4}, {2, 8}}, Sheet::colorFromBgr(0xFFFF));
        s.setText(3, 1, "FM25");
        s.setText(3, 4, "100");
        s.setText(3, 7, "4");
        QVERIFY(s.setFormula(3, 8, "(D3+E3+F3)*G3"));
        // With outputFile set in the print setup, PrinterCanvas writes a PDF file.
        PrinterCanvas canvas;
        PrintSetup setup;
        setup.outputFile = dir.filePath("sheet.pdf");
        canvas.setPrintSetup(setup);
        SheetPrintOptions options;
        // The \r\n splits the header into two lines, each found on its own in the extracted text.
        options.header = "Balanced Budget PM Plan for \r\nAcme Lift Co";
        options.footer = "Page &P";
        options.orientation = Orientation::Landscape;
        QVERIFY(printSheet(s, canvas, options));
        // pdftotext turns the PDF back into text; an empty result is taken as the tool being
        // absent, and the test is skipped.
        const QString text = run("pdftotext", {"-layout", setup.outputFile, "-"});
        if (text.isEmpty())
            QSKIP("pdftotext is not installed");
        QVERIFY(text.contains("Balanced Budget PM Plan for"));
        QVERIFY(text.contains("Acme Lift Co"));
        QVERIFY(text.contains("Basic (250 hrs.)"));
        // 400 is H3 = (100 + 0 + 0) × 4.
        QVERIFY(text.contains("400"));
        QVERIFY(text.contains("Page 1"));
        // The sheet needs more than one page, so a second footer must appear.
        QVERIFY(text.contains("Page 2"));
        const QString info = run("pdfinfo", {setup.outputFile});
        // pdfinfo gives the page size as width x height, so landscape means the first number is
        // larger.
        const QRegularExpression size("Page size:\\s+([\\d.]+) x ([\\d.]+)");
        const auto m = size.match(info);
        QVERIFY(m.hasMatch());
        QVERIFY(m.captured(1).toDouble() > m.captured(2).toDouble()); // landscape
    }

    void exportsXlsx()
    {
        QTemporaryDir dir;
        Sheet s(4, 7);
        // The headings are written as row 1 of the file, so every sheet row moves one down: sheet
        // row 1 is file row 2.
        s.setHeadings({"Part #", "Description", "Comment", "Xw", "Qty", "Price", "Total"});
        s.setColumnWidth(2, 17.375);
        s.setColumnHidden(3, true);
        s.setFormat({{1, 6}, {4, 7}}, SheetNumberFormat::number(2, true));
        s.setBackground({{2, 6}, {2, 6}}, Sheet::colorFromBgr(0xFFFF));
        s.setBold({{4, 2}, {4, 2}}, true);
        const QStringList qty{"2", "1", "3"};
        for (int r = 1; r <= 3; ++r) {
            s.setText(r, 1, QString("P%1").arg(r));
            // & and angle brackets have to be escaped in the XML and must read back as typed.
            s.setText(r, 2, QString("Part & <%1>").arg(r));
            s.setText(r, 5, qty[r - 1]);
            s.setText(r, 6, "1,234.50");
            QVERIFY(s.setFormula(r, 7, QString("E%1 * F%1").arg(r)));
        }
        s.setText(4, 2, "Total");
        QVERIFY(s.setFormula(4, 7, "sum(g1:g3)"));
        const QString path = dir.filePath("sheet.xlsx");
        QString error;
        QVERIFY2(writeSheetXlsx(s, path, &error), qPrintable(error));

        // xlsxread unpacks one part of the file; an empty result is taken as unzip being absent.
        const QString sheetXml = xlsxread::part(path, "xl/worksheets/sheet1.xml");
        if (sheetXml.isEmpty())
            QSKIP("unzip is not installed");
        const QString stylesXml = xlsxread::part(path, "xl/styles.xml");
        const auto cells = xlsxread::cells(sheetXml);
        const QStringList strings = xlsxread::sharedStrings(path);
        // Text cells store an index into the shared strings, so a text is read by looking its cell
        // value up there.
        auto text = [&](const QString& ref) { return strings.value(cells.value(ref).value.toInt()); };

        QCOMPARE(text("A1"), QString("Part #")); // the headings form the first row
        QCOMPARE(text("B2"), QString("Part & <1>"));
        QCOMPARE(cells.value("E2").value, QString("2"));
        // The stored value is the number 1234.5, not the typed text with its comma.
        QCOMPARE(cells.value("F2").value, QString("1234.5"));
        QCOMPARE(cells.value("G2").formula, QString("E2*F2")); // rows moved one down
        // Formulas are written with their computed values: 2 × 1234.5 = 2469, and the total (2 + 1
        // + 3) × 1234.5 = 7407.
        QCOMPARE(cells.value("G2").value, QString("2469"));
        QCOMPARE(cells.value("G5").formula, QString("SUM(G2:G4)"));
        QCOMPARE(cells.value("G5").value, QString("7407"));
        QVERIFY(stylesXml.contains("formatCode=\"#,##0.00\""));
        QVERIFY(stylesXml.contains("FFFFFF00")); // the yellow background
        QVERIFY(stylesXml.contains("<b/>"));
        QVERIFY(sheetXml.contains(QRegularExpression("<col min=\"3\" max=\"3\"[^>]*hidden=\"1\"")));
        // Stored with the padding the file format adds to the 17.375 characters shown.
        QVERIFY2(sheetXml.contains(QRegularExpression("<col min=\"2\" max=\"2\" width=\"18\\.1")),
                 qPrintable(sheetXml.section("<cols>", 1, 1).section("</cols>", 0, 0)));

        // A folder that does not exist makes the write fail, with a message in error.
        QVERIFY(!writeSheetXlsx(s, dir.filePath("no/such/folder/x.xlsx"), &error));
        QVERIFY(!error.isEmpty());
    }

    void viewEditsByKeys()
    {
        Sheet s(3, 3);
        s.setHeadings({"Qty", "Price", "Total"});
        // Column C is locked, so typing there must leave its formula in place.
        s.setColumnLocked(3, true);
        for (int r = 1; r <= 3; ++r)
            QVERIFY(s.setFormula(r, 3, QString("A%1*B%1").arg(r)));
        SheetView view(&s);
        view.resize(400, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy edited(&view, &SheetView::cellEdited);
        // setActiveCell counts from 1 while the view's model counts from 0, so model index (0, 2)
        // is C1.
        view.setActiveCell(1, 1);
        view.setFocus();
        type(view, "4");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(s.text(1, 1), QString("4"));
        QCOMPARE(edited.count(), 1);
        QCOMPARE(edited.first(), QVariantList({1, 1}));
        QCOMPARE(view.activeRow(), 1);
        QCOMPARE(view.activeCol(), 2); // Enter moves on as Tab
        type(view, "2.5");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // 4 times 2.5 gives 10 in C1, shown in the view as soon as Tab commits the edit.
        QCOMPARE(s.number(1, 3), 10.0);
        QCOMPARE(view.model()->index(0, 2).data().toString(), QString("10"));
        QCOMPARE(view.activeCol(), 3);
        QTest::keyClicks(&view, "9"); // the Total column is locked
        QCOMPARE(s.formula(1, 3), QString("A1*B1"));
        // Tab from the last column wraps to column 1 of the next row.
        QTest::keyClick(&view, Qt::Key_Tab);
        QCOMPARE(view.activeRow(), 2); // the next row's first cell
        QCOMPARE(view.activeCol(), 1);
        // A leading = makes the typed text a formula, stored without the =: B1*2 = 2.5 × 2 = 5.
        type(view, "=B1*2");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(s.formula(2, 1), QString("B1*2"));
        QCOMPARE(s.number(2, 1), 5.0);
        QTRY_COMPARE(view.activeCol(), 2);
        QTest::keyClick(&view, Qt::Key_Down);
        QCOMPARE(view.activeRow(), 3);
        // Row marking selects the whole active row, three cells here.
        view.setRowMarking(true);
        QCOMPARE(view.selectionModel()->selectedIndexes().size(), 3);
        QCOMPARE(view.model()->headerData(2, Qt::Horizontal).toString(), QString("Total"));
    }

    // A grid that opens a new last row as the last one is typed into, from the edit's own commit:
    // the editor is not torn away under it, Enter and Tab go on, and the active cell and every
    // typed cell stay. Rows dropped at the end keep the cells above.
    void rowAddedWhileTheEditCommits()
    {
        // These warnings would come from an editor torn away during its own commit; any of them
        // fails the test.
        QTest::failOnWarning(QRegularExpression("closeEditor|commitData|editing failed"));
        Sheet s(1, 3);
        SheetView view(&s);
        // The handler grows the sheet from inside cellEdited, while the edit is still being
        // committed, whenever the last row's first cell gets text.
        QObject::connect(&view, &SheetView::cellEdited, &view, [&s](int row, int) {
            if (row == s.rowCount() && !s.text(row, 1).isEmpty())
                s.setRowCount(s.rowCount() + 1);
        });
        view.resize(400, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.setActiveCell(1, 1);
        view.setFocus();
        type(view, "a");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(s.rowCount(), 2);
        QCOMPARE(view.model()->rowCount(), 2);
        QCOMPARE(view.activeRow(), 1);
        QCOMPARE(view.activeCol(), 2);
        // After Enter the focus is back on the view, not left on a closed editor.
        QCOMPARE(QApplication::focusWidget(), &view);
        type(view, "b");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Two tabs from B1 pass C1 and wrap to A2.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(view.activeRow(), 2);
        QCOMPARE(view.activeCol(), 1);
        type(view, "c");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(s.rowCount(), 3);
        QCOMPARE(s.text(1, 1), QString("a"));
        QCOMPARE(s.text(1, 2), QString("b"));
        QCOMPARE(s.text(2, 1), QString("c"));
        QCOMPARE(view.activeRow(), 2);
        QCOMPARE(view.activeCol(), 2);
        // Dropping row 3 while the active cell is on row 2 leaves it there, and row 2 keeps its c.
        s.setRowCount(2);
        QCOMPARE(view.model()->rowCount(), 2);
        QCOMPARE(view.model()->index(1, 0).data().toString(), QString("c"));
        QCOMPARE(view.activeRow(), 2);
    }
};

int main(int argc, char** argv)
{
    // A full QApplication, since the view tests show widgets.
    QApplication app(argc, argv);
    // English (United States) as default locale fixes the decimal point and comma grouping the
    // number texts expect.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Test mode keeps files written through standard paths out of the user's own folders.
    QStandardPaths::setTestModeEnabled(true);
    tst_Sheet test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_Sheet.moc"
