/*
 * Checks PrinterCanvas by examining the PDFs it writes with the poppler command-line tools.
 * pdftotext (through the pdftext helpers) gives word boxes, pdfinfo gives page sizes, pdfimages
 * lists embedded images and pdftoppm renders pages to pixels. Positions given in twips from the
 * printable area's corner are compared with points on paper through toPaperPoints. Further tests
 * check that RecordingCanvas places text where the PDF does, orientation changes, pictures, boxes,
 * the raw painter, discarding and failing documents, and how successive output files are named.
 * Every output goes into one temporary folder shared by the class.
 */
#include "OwnFolders.h"
#include "PdfText.h"
#include "fakes/FakeClock.h"
#include "platform/Folders.h"
#include "platform/PrinterCanvas.h"
#include "platform/RecordingCanvas.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using platform::PrinterCanvas;

namespace {

using pdftext::run;
using pdftext::Word;

QList<Word> wordsOf(const QString& pdf)
{
    return pdftext::words(pdf);
}

using pdftext::find;

// Page sizes in points, as pdfinfo reports them.
QList<QSizeF> pageSizes(const QString& pdf)
{
    // Pages 1 to 99 are listed, each with a line the regular expression reads. "Page    1 size:
    // 612 x 792 pts" yields the size 612 by 792.
    const QString info = run("pdfinfo", {"-f", "1", "-l", "99", pdf});
    static const QRegularExpression size(R"(Page\s+\d+ size:\s+([\d.]+) x ([\d.]+))");
    QList<QSizeF> sizes;
    for (auto it = size.globalMatch(info); it.hasNext();) {
        const auto m = it.next();
        sizes.append({m.captured(1).toDouble(), m.captured(2).toDouble()});
    }
    return sizes;
}

// A page rendered in grey at 72 dpi: one pixel per point.
QImage renderPage(const QString& pdf, int page)
{
    // With -singlefile, pdftoppm writes exactly prefix plus ".png" and adds no page suffix, so the
    // image can be loaded by that name.
    const QString prefix = pdf + "-page" + QString::number(page);
    run("pdftoppm", {"-r", "72", "-gray", "-png", "-singlefile", "-f", QString::number(page), "-l",
                     QString::number(page), pdf, prefix});
    return QImage(prefix + ".png");
}

// The box around everything drawn on a page, in points (to the nearest point).
QRectF inkBounds(const QString& pdf, int page)
{
    const QImage image = renderPage(pdf, page);
    // Starts as a null rectangle, and uniting with a null rectangle yields the other one. Each
    // pixel darker than mid-grey 128 widens the box; a blank page stays null.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

// Each edge may differ by up to 1.5 points to allow for whole-pixel rendering. On failure both
// rectangles are logged, because QVERIFY shows only false.
bool qFuzzyCompare(const QRectF& actual, const QRectF& expected)
{
    const bool close = qAbs(actual.left() - expected.left()) <= 1.5 && qAbs(actual.top() - expected.top()) <= 1.5
                       && qAbs(actual.right() - expected.right()) <= 1.5
                       && qAbs(actual.bottom() - expected.bottom()) <= 1.5;
    if (!close)
        qWarning() << "ink at" << actual << "expected" << expected;
    return close;
}

// Setting outputFile sends the canvas to that PDF instead of a printer.
platform::PrintSetup pdfSetup(const QString& path,
                              platform::Orientation orientation = platform::Orientation::Portrait)
{
    platform::PrintSetup setup;
    setup.outputFile = path;
    setup.orientation = orientation;
    return setup;
}

constexpr double margin = 18; // points of paper outside the printable area
// 1440 twips gives 18 + 1440 / 20 = 90 points from the paper's edge.
double toPaperPoints(double twips) { return margin + twips / 20.0; }

} // namespace

class tst_PrinterCanvas : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString file(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Only pdftotext is checked; pdfinfo, pdfimages and pdftoppm are expected to be installed
        // with it.
        QVERIFY2(!QStandardPaths::findExecutable("pdftotext").isEmpty(), "pdftotext (poppler-utils) is needed");
        QStandardPaths::setTestModeEnabled(true);
    }

    // Texts land where their twips say, measured from the printable area's corner; Print
    // moves one line down; the second page holds its own text.
    void printsTextsAtTheirPositions()
    {
        PrinterCanvas canvas(pdfSetup(file("positions.pdf")));
        QVERIFY(canvas.printsToPdf());
        // Letter paper of 612 by 792 points less 18 on each side leaves 576 by 756 points, that is
        // 11520 by 15120 twips. 1.2 twips per pixel is 1440 / 1.2 = 1200 pixels per inch.
        QCOMPARE(canvas.scaleWidth(), 11520.0);
        QCOMPARE(canvas.scaleHeight(), 15120.0);
        QCOMPARE(canvas.twipsPerPixelX(), 1.2);

        canvas.setFont({"Arial", 12});
        canvas.setCurrentPosition(1440, 1440);
        canvas.printText("Alpha");
        // After printText the position has moved one line down, so setting only x puts Beta one
        // textHeight below Alpha, as checked later with line / 20 points.
        canvas.setCurrentX(1440);
        canvas.printText("Beta");
        const double line = canvas.textHeight();
        canvas.setCurrentPosition(5760, 7200);
        // Passing false keeps the position on the same line just after the text, so currentX then
        // tells where Tail starts.
        canvas.printText("Gamma ", false);
        const double tailX = canvas.currentX();
        canvas.printText("Tail");
        // The box adds no words, so exactly five words are expected.
        canvas.drawBox(1000, 3555, 10228, 835);
        canvas.newPage();
        canvas.setFontSize(24);
        canvas.setCurrentPosition(720, 720);
        canvas.printText("Delta");
        // Measured in twips with the page-two font of size 24, and compared later in points
        // (divided by 20).
        const double deltaWidth = canvas.textWidth("Delta");
        QVERIFY(canvas.endDoc());
        QCOMPARE(canvas.documentPath(), file("positions.pdf"));

        const QList<Word> words = wordsOf(file("positions.pdf"));
        QCOMPARE(words.size(), 5);
        const Word* alpha = find(words, "Alpha");
        const Word* beta = find(words, "Beta");
        const Word* gamma = find(words, "Gamma");
        const Word* tail = find(words, "Tail");
        const Word* delta = find(words, "Delta");
        QVERIFY(alpha && beta && gamma && tail && delta);

        QCOMPARE(alpha->page, 1);
        QVERIFY2(qAbs(alpha->xMin - toPaperPoints(1440)) < 2, qPrintable(QString::number(alpha->xMin)));
        QVERIFY2(qAbs(alpha->yMin - toPaperPoints(1440)) < 3, qPrintable(QString::number(alpha->yMin)));
        QVERIFY(qAbs(beta->xMin - alpha->xMin) < 1);
        QVERIFY2(qAbs((beta->yMin - alpha->yMin) - line / 20) < 1, qPrintable(QString::number(beta->yMin)));
        QVERIFY(qAbs(gamma->xMin - toPaperPoints(5760)) < 2);
        QVERIFY(qAbs(gamma->yMin - toPaperPoints(7200)) < 3);
        QVERIFY(qAbs(tail->yMin - gamma->yMin) < 1); // same line
        QVERIFY(qAbs(tail->xMin - toPaperPoints(tailX)) < 2);

        QCOMPARE(delta->page, 2);
        QVERIFY(qAbs(delta->xMin - toPaperPoints(720)) < 2);
        QVERIFY(qAbs(delta->yMin - toPaperPoints(720)) < 4);
        // The measured width matches the printed one.
        QVERIFY2(qAbs((delta->xMax - delta->xMin) - deltaWidth / 20) < 3,
                 qPrintable(QStringLiteral("%1 vs %2").arg(delta->xMax - delta->xMin).arg(deltaWidth / 20)));

        // Both pages are portrait letter, in points.
        QCOMPARE(pageSizes(file("positions.pdf")), QList<QSizeF>({{612, 792}, {612, 792}}));
    }

    // The recording canvas puts texts where the PDF does: tests that read recordings see
    // the printed page.
    void recordingMatchesPrintedPositions()
    {
        platform::RecordingCanvas recording;
        PrinterCanvas pdf(pdfSetup(file("same.pdf")));
        // The same calls run on both canvases through the PageCanvas interface, so any difference
        // in placement comes from the two implementations.
        for (platform::PageCanvas* canvas : {static_cast<platform::PageCanvas*>(&recording),
                                             static_cast<platform::PageCanvas*>(&pdf)}) {
            canvas->setFont({"Arial", 10, true});
            canvas->setCurrentPosition(2000, 3000);
            canvas->printText("Proposal ", false);
            canvas->printText("Number");
            canvas->printText("Account");
            QVERIFY(canvas->endDoc());
        }
        const QList<Word> words = wordsOf(file("same.pdf"));
        // The recording keeps the text as printed, trailing blank included, while pdftotext words
        // hold no blanks, hence the trimmed lookup.
        for (const QString& text : QStringList{"Proposal ", "Number", "Account"}) {
            const Word* word = find(words, text.trimmed());
            const platform::CanvasRecord* record = recording.findText(text);
            QVERIFY(word && record);
            const QRectF recorded = record->rect;
            QVERIFY2(qAbs(word->xMin - toPaperPoints(recorded.x())) < 2, qPrintable(text));
            QVERIFY2(qAbs(word->yMin - toPaperPoints(recorded.y())) < 3, qPrintable(text));
        }
    }

    void landscapePagesAndOrientationChangeAtNewPage()
    {
        PrinterCanvas canvas(pdfSetup(file("landscape.pdf"), platform::Orientation::Landscape));
        // Landscape swaps the printable area: (792 - 36) * 20 = 15120 twips wide.
        QCOMPARE(canvas.scaleWidth(), 15120.0);
        canvas.printText("wide");
        // The new orientation applies from the next page, so the page sizes read landscape first,
        // then portrait.
        canvas.setOrientation(platform::Orientation::Portrait);
        canvas.newPage();
        canvas.printText("tall");
        QVERIFY(canvas.endDoc());
        QCOMPARE(pageSizes(file("landscape.pdf")), QList<QSizeF>({{792, 612}, {612, 792}}));
    }

    // Raster pictures and SVG pictures fill the rectangle they are given.
    void picturesArePrinted()
    {
        QImage logo(64, 48, QImage::Format_RGB32);
        logo.fill(Qt::black);
        QVERIFY(logo.save(file("CorpLogo.png")));
        QFile svg(file("stamp.svg"));
        QVERIFY(svg.open(QIODevice::WriteOnly));
        // An SVG shape without a fill colour is painted black, so the whole target rectangle turns
        // dark.
        svg.write("<svg xmlns='http://www.w3.org/2000/svg' width='200' height='100'>"
                  "<rect x='0' y='0' width='200' height='100'/></svg>");
        svg.close();

        PrinterCanvas canvas(pdfSetup(file("pictures.pdf")));
        QVERIFY(canvas.drawPicture(file("CorpLogo.png"), 960, 240, 1468, 1337));
        canvas.newPage();
        QVERIFY(canvas.drawPicture(file("stamp.svg"), 2800, 5000, 5800, 2900));
        QVERIFY(canvas.endDoc());

        const QString images = run("pdfimages", {"-list", file("pictures.pdf")});
        // Only the PNG is embedded as an image; the SVG is not added as a second image.
        QCOMPARE(images.split('\n', Qt::SkipEmptyParts).size(), 3); // two heading lines, one image
        // The logo should cover 66 by 30 points at its top left and measure 73.4 by 66.85 points.
        QVERIFY(qFuzzyCompare(inkBounds(file("pictures.pdf"), 1),
                              QRectF(toPaperPoints(960), toPaperPoints(240), 1468 / 20.0, 1337 / 20.0)));
        QVERIFY(qFuzzyCompare(inkBounds(file("pictures.pdf"), 2),
                              QRectF(toPaperPoints(2800), toPaperPoints(5000), 5800 / 20.0, 2900 / 20.0)));
    }

    // An outlined box stays empty inside, a filled one is filled, and opaque text blanks
    // out what is under it.
    void boxesAndOpaqueText()
    {
        PrinterCanvas canvas(pdfSetup(file("boxes.pdf")));
        // 20 twips is one point, thick enough for the outline pixel tested below.
        canvas.setDrawWidth(20);
        canvas.drawBox(1440, 1440, 2880, 1440);
        canvas.fillBox(1440, 4320, 2880, 1440, QColor(192, 192, 192));
        canvas.fillBox(1440, 7200, 2880, 1440, Qt::black);
        canvas.setFontSize(20);
        canvas.setFontTransparent(false);
        canvas.setCurrentPosition(1440, 7200);
        // Ten blanks in an opaque font paint their background over the black box.
        canvas.printText("          ");
        QVERIFY(canvas.endDoc());

        const QImage page = renderPage(file("boxes.pdf"), 1);
        // Turns twips into a pixel of the 72 dpi rendering, where one pixel is one point.
        const auto grey = [&](double xTwips, double yTwips) {
            return qGray(page.pixel(qRound(toPaperPoints(xTwips)), qRound(toPaperPoints(yTwips))));
        };
        // The centre of the outlined box, 2880 by 2160 twips, must stay white.
        QCOMPARE(grey(1440 + 1440, 1440 + 720), 255); // inside the outline
        QVERIFY(grey(1440 + 1440, 1440 + 5) < 64);     // on the outline
        // Light grey 192 may drift by a few levels when rendered.
        QVERIFY(qAbs(grey(1440 + 1440, 4320 + 720) - 192) < 8);
        // 100 twips inside the black box lies under the blanks, so it has been blanked out to
        // white.
        QCOMPARE(grey(1440 + 100, 7200 + 100), 255);   // under the blanks
        // 1300 twips down is still inside the 1440-twip black box but below the 20-point text
        // line.
        QVERIFY(grey(1440 + 1440, 7200 + 1300) < 64);  // black below the text line
    }

    // The painter lets callers draw what the canvas does not offer, in the same twips.
    void painterWorksInTwips()
    {
        PrinterCanvas canvas(pdfSetup(file("painter.pdf")));
        QPainter* painter = canvas.painter();
        QVERIFY(painter);
        painter->save();
        painter->setFont(canvas.qfont());
        // The painter takes twips from the printable corner; the baseline sits 200 twips lower, so
        // only x is checked.
        painter->drawText(QPointF(2880, 2880 + 200), "Painted");
        painter->restore();
        QVERIFY(canvas.endDoc());
        const QList<Word> words = wordsOf(file("painter.pdf"));
        const Word* word = find(words, "Painted");
        QVERIFY(word);
        QVERIFY(qAbs(word->xMin - toPaperPoints(2880)) < 2);
    }

    void killDocLeavesNoFile()
    {
        PrinterCanvas canvas(pdfSetup(file("killed.pdf")));
        canvas.printText("never");
        // killDoc discards the open document without writing it; endDoc afterwards still succeeds
        // with nothing open.
        canvas.killDoc();
        QVERIFY(!QFile::exists(file("killed.pdf")));
        QVERIFY(canvas.endDoc());
    }

    void unwritableFileFails()
    {
        // A plain file named blocker cannot also be a folder, so blocker/out.pdf cannot be
        // created.
        QFile blocker(file("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString path = file("blocker/out.pdf");
        PrinterCanvas canvas(pdfSetup(path));
        // Qt must print this warning when painting cannot start; ignoreMessage expects it and
        // keeps it out of the log.
        QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
        // The failure shows at the first drawing, when the document starts. The error names the
        // path, and endDoc then returns false.
        canvas.printText("x");
        QVERIFY(canvas.hasError());
        QVERIFY2(canvas.errorString().contains(path), qPrintable(canvas.errorString()));
        QVERIFY(!canvas.endDoc());
    }

    // A file chosen for printing takes one document; the next prints without a new choice go
    // beside it and leave it whole. A new choice is written as chosen.
    void chosenFileIsNotOverwrittenByTheNextPrint()
    {
        PrinterCanvas canvas(pdfSetup(file("chosen.pdf")));
        canvas.printText("quote");
        QVERIFY(canvas.endDoc());
        canvas.printText("budget");
        QVERIFY(canvas.endDoc());
        // Without a new choice, a number goes before the extension: -2, then -3.
        QCOMPARE(canvas.documentPath(), file("chosen-2.pdf"));
        canvas.printText("agreement");
        QVERIFY(canvas.endDoc());
        QCOMPARE(canvas.documentPath(), file("chosen-3.pdf"));
        QVERIFY(find(wordsOf(file("chosen.pdf")), "quote"));
        QVERIFY(find(wordsOf(file("chosen-2.pdf")), "budget"));

        // Orientation alone is no new choice of file.
        canvas.setPrintSetup(pdfSetup(file("chosen.pdf"), platform::Orientation::Landscape));
        canvas.printText("landscape");
        QVERIFY(canvas.endDoc());
        // The counter carries on to -4, because only the orientation changed.
        QCOMPARE(canvas.documentPath(), file("chosen-4.pdf"));

        canvas.setPrintSetup(pdfSetup(file("other.pdf")));
        canvas.printText("other");
        QVERIFY(canvas.endDoc());
        // A different path counts as a new choice and is written exactly as given.
        QCOMPARE(canvas.documentPath(), file("other.pdf"));
        QVERIFY(find(wordsOf(file("chosen.pdf")), "quote"));
    }

    // The clerk names the file again in the print dialog (and confirms replacing it): that name
    // is written, once; the next print without a choice goes beside it again.
    void fileChosenAgainIsWrittenUnderItsName()
    {
        PrinterCanvas canvas(pdfSetup(file("again.pdf")));
        canvas.printText("first");
        QVERIFY(canvas.endDoc());
        platform::PrintSetup chosen = pdfSetup(file("again.pdf"));
        chosen.fileChosen = true;
        canvas.setPrintSetup(chosen);
        // setPrintSetup uses up fileChosen, so the chosen name is written once and the next print
        // goes beside it as again-2.
        QVERIFY(!canvas.printSetup().fileChosen);
        canvas.printText("second");
        QVERIFY(canvas.endDoc());
        QCOMPARE(canvas.documentPath(), file("again.pdf"));
        QVERIFY(find(wordsOf(file("again.pdf")), "second"));
        QVERIFY(!QFile::exists(file("again-2.pdf")));
        canvas.printText("third");
        QVERIFY(canvas.endDoc());
        QCOMPARE(canvas.documentPath(), file("again-2.pdf"));
    }

    // Without a printer each document becomes its own PDF in the data folder.
    void withoutPrinterWritesPdfsToDataFolder()
    {
        // A canvas built without a setup would use the printer, so this test needs a machine
        // without one.
        if (PrinterCanvas::printerExists())
            QSKIP("this machine has a printer");
        // The fake clock's time forms the file name as yyyyMMdd-hhmmss, and a second document
        // within the same second gets -2.
        fakes::FakeClock clock(QDateTime(QDate(2004, 3, 15), QTime(9, 30, 5)));
        platform::setClock(&clock);
        platform::setDataFolder(file("data"));

        PrinterCanvas canvas;
        QVERIFY(canvas.printsToPdf());
        QCOMPARE(canvas.deviceName(), QString("PDF"));
        // "first" holds the letters fi and "office" holds ffi, so pdftotext finds these words only
        // if they were not set as ligature glyphs.
        canvas.printText("first office");
        QVERIFY(canvas.endDoc());
        const QString first = canvas.documentPath();
        canvas.printText("second");
        QVERIFY(canvas.endDoc());
        const QString second = canvas.documentPath();
        canvas.endDoc(); // no document open: keeps the last path
        platform::setClock(nullptr);
        platform::setDataFolder({});

        QCOMPARE(first, file("data/printout-20040315-093005.pdf"));
        QCOMPARE(second, file("data/printout-20040315-093005-2.pdf"));
        QVERIFY(find(wordsOf(first), "first")); // no ligatures
        QVERIFY(find(wordsOf(first), "office"));
        QVERIFY(find(wordsOf(second), "second"));
    }
};

XW_PLAIN_TEST_MAIN(tst_PrinterCanvas)
#include "tst_PrinterCanvas.moc"
