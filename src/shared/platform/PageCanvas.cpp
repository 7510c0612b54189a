/*
 * Implements the device-independent part of a page canvas: print set-up, font and text
 * measurement, the current position and the document lifecycle. Each device step is left to the
 * beginDocument, drawXxxAt, startNewPage, finishDocument and abortDocument hooks of a subclass.
 * Every drawing call first passes through ensureDocument(), which opens a document on the first
 * drawing and refuses once setError() has marked it broken. endDoc() and killDoc() reset the page,
 * the position and the broken flag so that the next document starts clean. printer() hands out an
 * installed canvas or a lazily created PrinterCanvas.
 */
#include "PageCanvas.h"

#include "MessageBoxes.h"
#include "PrinterCanvas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QSvgRenderer>

#include <cmath>

namespace platform {

void tellPdfWritten(const PageCanvas& canvas)
{
    const QString path = canvas.documentPath();
    // An empty path means the document went to a printer, so nothing is shown.
    if (path.isEmpty())
        return;
    const QFileInfo file(path);
    msgBox("The printout was saved as \"" + file.fileName() + "\" in the folder "
               + QDir::toNativeSeparators(file.absolutePath()) + ".",
           Buttons::Ok, Icon::Information);
}

PageCanvas::~PageCanvas() = default;

void PageCanvas::setPrintSetup(const PrintSetup& setup)
{
    m_setup = setup;
    // setCopies(0) or a negative count is stored as 1.
    m_setup.copies = qMax(1, m_setup.copies);
    // The stored copy never keeps fileChosen, so an override must read the flag from its argument
    // before calling here; this makes the choice act once.
    m_setup.fileChosen = false;
}

void PageCanvas::setOrientation(Orientation orientation)
{
    // Each setter goes through the virtual setPrintSetup so that a subclass sees every change, for
    // example to defer it to the next page.
    PrintSetup setup = m_setup;
    setup.orientation = orientation;
    setPrintSetup(setup);
}

void PageCanvas::setPaperSize(PaperSize size)
{
    PrintSetup setup = m_setup;
    setup.paperSize = size;
    setPrintSetup(setup);
}

void PageCanvas::setCopies(int copies)
{
    PrintSetup setup = m_setup;
    setup.copies = copies;
    setPrintSetup(setup);
}

QFont PageCanvas::qfont() const
{
    QFont font(m_font.name);
    // Pixel size in twips: the painter draws in twips, so points must become twips here.
    font.setPixelSize(qMax(1, qRound(m_font.size * TwipsPerPoint)));
    font.setBold(m_font.bold);
    font.setItalic(m_font.italic);
    font.setUnderline(m_font.underline);
    font.setHintingPreference(QFont::PreferNoHinting);
    // No ligatures: a printed "fi" must read back as two letters, as it did before.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

QStringList PageCanvas::splitLines(const QString& text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    return text.split(lineBreak);
}

QList<PageCanvas::TextPiece> PageCanvas::tabStops(double x, const QString& line) const
{
    const QFontMetricsF metrics(qfont());
    const double zone = 14.0 * metrics.averageCharWidth();
    QList<TextPiece> pieces;
    double cursor = x;
    const QStringList parts = line.split(QLatin1Char('\t'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0 && zone > 0)
            cursor = (std::floor(cursor / zone + 1e-9) + 1.0) * zone;
        pieces.append({cursor, parts.at(i)});
        cursor += metrics.horizontalAdvance(parts.at(i));
    }
    return pieces;
}

double PageCanvas::lineEnd(double x, const QString& line) const
{
    // split() always yields at least one piece, even for an empty line, so last() has an element.
    const TextPiece last = tabStops(x, line).last();
    return last.x + QFontMetricsF(qfont()).horizontalAdvance(last.text);
}

double PageCanvas::textWidth(const QString& text) const
{
    double widest = 0;
    for (const QString& line : splitLines(text))
        widest = qMax(widest, lineEnd(0, line));
    return widest;
}

double PageCanvas::textHeight(const QString& text) const
{
    // "a\nb" counts two lines, and an empty string still counts one.
    return splitLines(text).size() * QFontMetricsF(qfont()).lineSpacing();
}

bool PageCanvas::ensureDocument()
{
    // Page 0 means no document is open; opening one clears the error left by the last document.
    // After a failed open, m_page stays 0, so the next drawing call tries to open again.
    if (m_page == 0) {
        m_error.clear();
        m_broken = false;
        if (!beginDocument()) {
            if (m_error.isEmpty())
                setError(QStringLiteral("The printer could not be opened."));
            m_broken = true;
            return false;
        }
        m_page = 1;
        return true;
    }
    // While a document is open, a failure recorded by setError() blocks further drawing.
    return !m_broken;
}

void PageCanvas::setError(const QString& error)
{
    m_error = error;
    m_broken = true;
}

void PageCanvas::printText(const QString& text, bool endLine)
{
    if (!ensureDocument())
        return;
    const QStringList lines = splitLines(text);
    // textHeight() measures "X" by default, which gives one line's height.
    const double lineHeight = textHeight();
    double x = m_x;
    double y = m_y;
    // printText("ab\ncd") at (500, 300) draws "ab" at 500,300 and "cd" at 0,300 plus one line
    // height.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            x = 0;
            y += lineHeight;
        }
        if (!lines.at(i).isEmpty())
            drawTextAt(x, y, lines.at(i));
    }
    if (endLine) {
        m_x = 0;
        m_y = y + lineHeight;
    } else {
        // Without endLine, a following printText continues on the same line after the last line's
        // text, tab zones included.
        m_x = lineEnd(x, lines.last());
        m_y = y;
    }
}

void PageCanvas::drawLine(double x1, double y1, double x2, double y2)
{
    drawLine(x1, y1, x2, y2, m_foreColor);
}

void PageCanvas::drawLine(double x1, double y1, double x2, double y2, const QColor& color)
{
    if (!ensureDocument())
        return;
    drawLineAt(QLineF(x1, y1, x2, y2), color);
    m_x = x2;
    m_y = y2;
}

void PageCanvas::drawBox(double x, double y, double width, double height)
{
    if (!ensureDocument())
        return;
    // An invalid QColor tells drawBoxAt to draw no fill.
    const QColor fill = m_fillStyle == FillStyle::Solid ? m_fillColor : QColor();
    drawBoxAt(QRectF(x, y, width, height).normalized(), m_foreColor, fill);
    // The position uses the raw width and height: drawBox(1000, 1000, -200, 100) draws the
    // normalized rectangle but leaves the position at (800, 1100).
    m_x = x + width;
    m_y = y + height;
}

void PageCanvas::fillBox(double x, double y, double width, double height, const QColor& color)
{
    if (!ensureDocument())
        return;
    drawBoxAt(QRectF(x, y, width, height).normalized(), color, color);
    m_x = x + width;
    m_y = y + height;
}

bool PageCanvas::drawImage(const QImage& image, double x, double y, double width, double height)
{
    if (!ensureDocument())
        return false;
    if (image.isNull()) {
        setError(QStringLiteral("The picture to print is empty."));
        return false;
    }
    drawImageAt(image, QRectF(x, y, width, height), QString());
    // drawImageAt may itself call setError, so the result reports that failure too.
    return !m_broken;
}

bool PageCanvas::drawPicture(const QString& file, double x, double y, double width, double height)
{
    if (!ensureDocument())
        return false;
    if (!QFileInfo(file).isFile()) {
        setError(QStringLiteral("Picture file not found: %1").arg(file));
        return false;
    }
    const QRectF rect(x, y, width, height);
    // The SVG renderer is chosen by file extension, ignoring case; every other file is read with
    // QImage.
    if (file.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)
        || file.endsWith(QLatin1String(".svgz"), Qt::CaseInsensitive)) {
        QSvgRenderer renderer(file);
        if (!renderer.isValid()) {
            setError(QStringLiteral("Cannot read the picture %1").arg(file));
            return false;
        }
        drawSvgAt(renderer, rect, file);
    } else {
        const QImage image(file);
        if (image.isNull()) {
            setError(QStringLiteral("Cannot read the picture %1").arg(file));
            return false;
        }
        drawImageAt(image, rect, file);
    }
    return !m_broken;
}

void PageCanvas::newPage()
{
    if (!ensureDocument())
        return;
    startNewPage();
    ++m_page;
    m_x = 0;
    m_y = 0;
}

bool PageCanvas::endDoc()
{
    bool ok = !m_broken;
    // finishDocument() is called first, so an open device is closed even after an earlier failure.
    // The result is false if either the earlier failure or the finish fails.
    if (m_page > 0)
        ok = finishDocument() && ok;
    m_page = 0;
    m_x = 0;
    m_y = 0;
    // Only the broken flag is cleared; errorString() keeps the reason until the next document
    // begins.
    m_broken = false;
    return ok;
}

void PageCanvas::killDoc()
{
    // The abort hook runs only when a document is open; with none open, killDoc() just resets the
    // state.
    if (m_page > 0)
        abortDocument();
    m_page = 0;
    m_x = 0;
    m_y = 0;
    m_broken = false;
}

QPageLayout PageCanvas::pdfPageLayout(const PrintSetup& setup)
{
    QPageSize::PageSizeId id = QPageSize::Letter;
    switch (setup.paperSize) {
    case PaperSize::Letter: id = QPageSize::Letter; break;
    case PaperSize::Legal: id = QPageSize::Legal; break;
    case PaperSize::A4: id = QPageSize::A4; break;
    }
    // A quarter inch all round, about what office printers cannot reach.
    return QPageLayout(QPageSize(id),
                       setup.orientation == Orientation::Landscape ? QPageLayout::Landscape
                                                                   : QPageLayout::Portrait,
                       QMarginsF(18, 18, 18, 18), QPageLayout::Point);
}

// Letter portrait: 215.9 mm less two 6.35 mm margins gives 203.2 mm, which is 8 inches or 11520
// twips.
QSizeF PageCanvas::printableTwips(const QPageLayout& layout)
{
    // Millimetres, because Qt rounds page sizes in inches and points but keeps them exact
    // in millimetres (letter is 215.9 mm).
    return layout.paintRect(QPageLayout::Millimeter).size() / 25.4 * TwipsPerInch;
}

namespace {

// An installed canvas takes precedence; the real printer is created only when it is first needed.
PageCanvas* installedPrinter = nullptr;
PrinterCanvas* realPrinter = nullptr;

void endRealPrinterDocument()
{
    // A document left open at exit is printed, as it was before.
    if (realPrinter && realPrinter->isPrinting())
        realPrinter->endDoc();
}

} // namespace

PageCanvas& printer()
{
    if (installedPrinter)
        return *installedPrinter;
    if (!realPrinter) {
        // Never destroyed: a QPrinter must not outlive the application object.
        realPrinter = new PrinterCanvas;
        // The routine runs when the application object is destroyed, so a document still open is
        // ended and sent.
        qAddPostRoutine(endRealPrinterDocument);
    }
    return *realPrinter;
}

void setPrinter(PageCanvas* canvas)
{
    // The previous canvas is neither ended nor deleted; the caller keeps ownership of both.
    installedPrinter = canvas;
}

} // namespace platform
