/*
 * Checks RecordingCanvas, a canvas that keeps a record of each text, line, box, picture and
 * document step together with its font, colours, rectangle and page. The tests drive its
 * print-style cursor: printText places text at the current position and then moves to the next
 * line or to the text's end, line breaks and tabs change where the following pieces land, and
 * lines and boxes leave the position at their end point. Other tests cover page and document
 * counting, paper geometry in units of 1/1440 inch, pictures loaded from files, and the error
 * state that stops drawing until the document ends or the error is cleared.
 */
#include "OwnFolders.h"
#include "platform/RecordingCanvas.h"

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

using platform::CanvasRecord;
using platform::RecordingCanvas;

class tst_RecordingCanvas : public QObject {
    Q_OBJECT

private slots:
    // Print draws at the current position and moves to x 0 one line further down; the
    // next Print starts there.
    void printMovesToTheNextLine()
    {
        RecordingCanvas canvas;
        canvas.setFont({"Arial", 8, true});
        // With no argument textHeight gives one line of the current font; for 8 points it must lie
        // between 160 and 240 units, that is 20 units per point plus up to half again.
        const double line = canvas.textHeight();
        QVERIFY(line > 8 * 20 && line < 8 * 20 * 1.5);

        // Starting at x 1050 shows that the following line returns to x 0, not to 1050.
        canvas.setCurrentPosition(1050, 3655);
        canvas.printText("Service Note: oil leak");
        QCOMPARE(canvas.currentX(), 0.0);
        QCOMPARE(canvas.currentY(), 3655 + line);
        // setCurrentX moves only x, so the second text starts at 1050 on the y already advanced by
        // one line.
        canvas.setCurrentX(1050);
        canvas.printText("second line");
        canvas.printText("third, at x 0");

        const QList<CanvasRecord> texts = canvas.texts();
        QCOMPARE(texts.size(), 3);
        QCOMPARE(texts[0].rect.topLeft(), QPointF(1050, 3655));
        QCOMPARE(texts[1].rect.topLeft(), QPointF(1050, 3655 + line));
        QCOMPARE(texts[2].rect.topLeft(), QPointF(0, 3655 + 2 * line));
        QCOMPARE(texts[0].font, platform::CanvasFont({"Arial", 8, true}));
        // The recorded rectangle is as wide as textWidth measures, so layout code can use
        // textWidth to predict where a text ends.
        QCOMPARE(texts[0].rect.width(), canvas.textWidth("Service Note: oil leak"));
    }

    void printWithoutLineEndStaysOnTheLine()
    {
        RecordingCanvas canvas;
        canvas.setCurrentPosition(500, 700);
        // false suppresses the line end: x advances by the text's width and y stays, so the next
        // print continues on the same line.
        canvas.printText("Labor Total", false);
        QCOMPARE(canvas.currentX(), 500 + canvas.textWidth("Labor Total"));
        QCOMPARE(canvas.currentY(), 700.0);
        canvas.printText("$12.00");
        QCOMPARE(canvas.texts().at(1).rect.topLeft(), QPointF(500 + canvas.textWidth("Labor Total"), 700));
    }

    void lineBreaksStartNewLinesAtTheLeft()
    {
        RecordingCanvas canvas;
        const double line = canvas.textHeight();
        // \r\n and \n each count as one break, so three pieces measure three lines, and the width
        // is that of the widest piece, not the sum.
        QCOMPARE(canvas.textHeight("a\r\nb\nc"), 3 * line);
        QCOMPARE(canvas.textWidth("short\r\nthe longest line\nmid"), canvas.textWidth("the longest line"));

        canvas.setCurrentPosition(1000, 2000);
        // Recorded as three texts, the first at the current position and the rest at x 0, each a
        // line lower; afterwards y stands one line below the last piece.
        canvas.printText("one\r\ntwo\nthree");
        QCOMPARE(canvas.textsOnPage(1), QStringList({"one", "two", "three"}));
        QCOMPARE(canvas.texts().at(0).rect.topLeft(), QPointF(1000, 2000));
        QCOMPARE(canvas.texts().at(1).rect.topLeft(), QPointF(0, 2000 + line));
        QCOMPARE(canvas.texts().at(2).rect.topLeft(), QPointF(0, 2000 + 2 * line));
        QCOMPARE(canvas.currentY(), 2000 + 3 * line);
    }

    // A tab moves to the next print zone, measured from x 0, not from where the text began.
    void tabsMoveToPrintZones()
    {
        RecordingCanvas canvas;
        // The zone width is derived rather than fixed: A then a tab ends at the first zone
        // boundary, so subtracting B's width leaves exactly one zone.
        const double zone = canvas.textWidth("A\tB") - canvas.textWidth("B");
        // A is narrower than a zone, so its tab stops at the first boundary instead of skipping
        // one.
        QVERIFY(zone > canvas.textWidth("A"));
        QCOMPARE(canvas.textWidth("\tB"), zone + canvas.textWidth("B"));
        QCOMPARE(canvas.textWidth("A\t\tB"), 2 * zone + canvas.textWidth("B"));

        // Starting half a zone in, the tab still stops at the boundary measured from 0, so x ends
        // at one zone plus the width of y, not at 1.5 zones plus it.
        canvas.setCurrentX(zone * 0.5);
        canvas.printText("x\ty", false);
        QCOMPARE(canvas.currentX(), zone + canvas.textWidth("y"));
    }

    void biggerFontsMeasureBigger()
    {
        RecordingCanvas canvas;
        // Going from 8 to 24 points must triple both width and height within ten percent, and bold
        // must widen the text further.
        canvas.setFontSize(8);
        const double width8 = canvas.textWidth("Service Repair Proposal");
        const double height8 = canvas.textHeight();
        canvas.setFontSize(24);
        QVERIFY(qAbs(canvas.textWidth("Service Repair Proposal") / width8 - 3) < 0.1);
        QVERIFY(qAbs(canvas.textHeight() / height8 - 3) < 0.1);
        canvas.setFontBold(true);
        QVERIFY(canvas.textWidth("Service Repair Proposal") > 3 * width8);
    }

    void linesAndBoxesLeaveThePositionAtTheirEnd()
    {
        RecordingCanvas canvas;
        // The current position becomes the line's second point.
        canvas.drawLine(1000, 1850, 1000, 4850);
        QCOMPARE(QPointF(canvas.currentX(), canvas.currentY()), QPointF(1000, 4850));

        canvas.setForeColor(Qt::blue);
        // drawBox takes x, y, width and height and leaves the position at the far corner: 1000 +
        // 10228 = 11228 and 3555 + 835 = 4390.
        canvas.drawBox(1000, 3555, 10228, 835);
        QCOMPARE(QPointF(canvas.currentX(), canvas.currentY()), QPointF(11228, 4390));
        // With a solid fill style the next box is filled in the fill colour; the blue box drawn
        // before has an invalid fill.
        canvas.setFillStyle(platform::FillStyle::Solid);
        canvas.setFillColor(Qt::yellow);
        canvas.drawBox(0, 0, 100, 100);
        // fillBox takes its colour directly and records it as both outline and fill, apart from
        // setFillColor.
        canvas.fillBox(1000, 1850, 9000, 250, QColor(192, 192, 192));

        const QList<CanvasRecord> boxes = canvas.records(CanvasRecord::Kind::Box);
        QCOMPARE(boxes.size(), 3);
        QCOMPARE(boxes[0].rect, QRectF(1000, 3555, 10228, 835));
        QCOMPARE(boxes[0].color, QColor(Qt::blue));
        QVERIFY(!boxes[0].fill.isValid());
        QCOMPARE(boxes[1].fill, QColor(Qt::yellow));
        QCOMPARE(boxes[2].fill, QColor(192, 192, 192));
        QCOMPARE(boxes[2].color, QColor(192, 192, 192));
        QCOMPARE(canvas.records(CanvasRecord::Kind::Line).at(0).line, QLineF(1000, 1850, 1000, 4850));
    }

    // A new page starts at 0,0; records carry their page; end and kill close the document.
    void pagesAndDocuments()
    {
        RecordingCanvas canvas;
        // Page is 0 while no document is open; the first drawing opens one on page 1.
        QCOMPARE(canvas.page(), 0);
        canvas.setCurrentPosition(300, 400);
        canvas.printText("first");
        QCOMPARE(canvas.page(), 1);
        canvas.newPage();
        QCOMPARE(canvas.page(), 2);
        // newPage moves the position back to 0,0.
        QCOMPARE(QPointF(canvas.currentX(), canvas.currentY()), QPointF(0, 0));
        canvas.printText("second");
        QVERIFY(canvas.endDoc());
        // endDoc closes the document: page goes back to 0 while pageCount keeps the number
        // printed.
        QCOMPARE(canvas.page(), 0);
        QCOMPARE(canvas.pageCount(), 2);
        QCOMPARE(canvas.textsOnPage(1), QStringList{"first"});
        QCOMPARE(canvas.textsOnPage(2), QStringList{"second"});
        QCOMPARE(canvas.documentsEnded(), 1);

        canvas.printText("thrown away");
        // killDoc drops the open document, adds a KillDoc record and is counted apart from ended
        // documents.
        canvas.killDoc();
        QCOMPARE(canvas.documentsKilled(), 1);
        QCOMPARE(canvas.records().last().kind, CanvasRecord::Kind::KillDoc);
        QVERIFY(canvas.endDoc()); // nothing open: nothing to do
        QCOMPARE(canvas.documentsEnded(), 1);
    }

    void geometryFollowsPaperAndOrientation()
    {
        RecordingCanvas canvas;
        // Units are 1/1440 inch: letter paper is 8.5 by 11 inches, less half an inch in each
        // direction gives 8 × 1440 = 11520 by 10.5 × 1440 = 15120.
        QCOMPARE(canvas.scaleWidth(), 11520.0);  // letter less a quarter inch each side
        QCOMPARE(canvas.scaleHeight(), 15120.0);
        // Landscape swaps the two sizes.
        canvas.setOrientation(platform::Orientation::Landscape);
        QCOMPARE(canvas.scaleWidth(), 15120.0);
        QCOMPARE(canvas.scaleHeight(), 11520.0);
        canvas.setOrientation(platform::Orientation::Portrait);
        canvas.setPaperSize(platform::PaperSize::A4);
        // A4 is 210 mm wide: 210 / 25.4 inches less the half inch, times 1440; compared within one
        // unit since the result is not whole.
        QVERIFY(qAbs(canvas.scaleWidth() - (210 / 25.4 - 0.5) * 1440) < 1);
        // A copy count of 0 is raised to 1.
        canvas.setCopies(0);
        QCOMPARE(canvas.copies(), 1);
    }

    void picturesAreRecordedOrFail()
    {
        QTemporaryDir dir;
        // The picture's own pixel size is recorded as imageSize apart from the rectangle it is
        // drawn into, so both are checked.
        QImage logo(40, 30, QImage::Format_RGB32);
        logo.fill(Qt::red);
        const QString png = QDir(dir.path()).filePath("CorpLogo.png");
        QVERIFY(logo.save(png));
        // A 58 by 87 SVG shows that vector files are loaded too and sized from their attributes.
        const QString svg = QDir(dir.path()).filePath("Approvd.svg");
        QFile svgFile(svg);
        QVERIFY(svgFile.open(QIODevice::WriteOnly));
        svgFile.write("<svg xmlns='http://www.w3.org/2000/svg' width='58' height='87'><rect width='58' height='87'/></svg>");
        svgFile.close();

        RecordingCanvas canvas;
        QVERIFY(canvas.drawPicture(png, 960, 240, 1468, 1337));
        QVERIFY(canvas.drawPicture(svg, 2800, 5000, 5800, 8700));
        // drawImage takes an image already in memory and is recorded under its own kind, so the
        // Picture list still holds two.
        QVERIFY(canvas.drawImage(logo, 0, 0, 400, 300));
        const QList<CanvasRecord> pictures = canvas.records(CanvasRecord::Kind::Picture);
        QCOMPARE(pictures.size(), 2);
        QCOMPARE(pictures[0].text, png);
        QCOMPARE(pictures[0].rect, QRectF(960, 240, 1468, 1337));
        QCOMPARE(pictures[0].imageSize, QSize(40, 30));
        QCOMPARE(pictures[1].rect, QRectF(2800, 5000, 5800, 8700));
        QCOMPARE(pictures[1].imageSize, QSize(58, 87));
        QCOMPARE(canvas.records(CanvasRecord::Kind::Image).size(), 1);

        // A missing stamp fails the page: nothing more is drawn until the document ends.
        const QString missing = QDir(dir.path()).filePath("Duplicte.svg");
        QVERIFY(!canvas.drawPicture(missing, 2800, 5000, 5800, 8700));
        QVERIFY(canvas.hasError());
        QVERIFY(canvas.errorString().contains(missing));
        // While the error is set, drawing is ignored and the record count stays the same.
        const qsizetype before = canvas.records().size();
        canvas.printText("not printed");
        QCOMPARE(canvas.records().size(), before);
        // endDoc reports the failed document with false and clears the error, so the next document
        // records normally.
        QVERIFY(!canvas.endDoc());
        QVERIFY(!canvas.hasError());
        canvas.printText("next document");
        QVERIFY(canvas.findText("next document"));
    }

    // A printer that fails (out of paper) can be retried after the failure is cleared.
    void failingPrinterCanBeRetried()
    {
        RecordingCanvas canvas;
        // setFailure makes drawing fail with the given text, even before a document is open.
        canvas.setFailure("Printer out of paper");
        QVERIFY(!canvas.drawPicture(":/none.png", 960, 240, 1468, 1337));
        QCOMPARE(canvas.errorString(), QString("Printer out of paper"));
        canvas.printText("skipped");
        QVERIFY(canvas.texts().isEmpty());

        // setFailure({}) stops further failures, and clearError drops the error already raised.
        canvas.setFailure({});
        canvas.clearError();
        canvas.printText("printed");
        QVERIFY(canvas.findText("printed"));
        QVERIFY(canvas.endDoc());
    }

    void opaqueTextIsRecorded()
    {
        RecordingCanvas canvas;
        // Non-transparent text is recorded with transparent false; even a single blank is kept as
        // a record.
        canvas.setFontTransparent(false);
        canvas.printText(" ");
        canvas.setFontTransparent(true);
        canvas.printText("over the stamp");
        QCOMPARE(canvas.texts().size(), 2);
        QVERIFY(!canvas.findText(" ")->transparent);
        QVERIFY(canvas.findText("over the stamp")->transparent);
    }
};

XW_PLAIN_TEST_MAIN(tst_RecordingCanvas)
#include "tst_RecordingCanvas.moc"
