#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QPageLayout>
#include <QRectF>
#include <QString>

class QSvgRenderer;

namespace platform {

enum class Orientation { Portrait, Landscape };
enum class PaperSize { Letter, Legal, A4 };
enum class FillStyle { Transparent, Solid };

// Where and how documents print; the print dialog edits it, a canvas keeps it.
//
// Choosing PDF output: set outputFile to a path and the canvas writes a PDF file there
// instead of printing. When outputFile is empty the canvas prints on printerName (or the
// system's default printer when printerName is empty); when no such printer exists, as on
// a machine without printers, it writes a PDF into the data folder named
// "printout-<yyyyMMdd-HHmmss>.pdf" (documentPath() tells which).
// A PDF page is the paper with a quarter inch margin all round (letter portrait gives a
// printable area of 11520 x 15120 twips) at 1200 dots per inch.
struct PrintSetup {
    QString printerName;
    QString outputFile;
    int copies = 1;
    Orientation orientation = Orientation::Portrait;
    PaperSize paperSize = PaperSize::Letter;
    bool color = true;
    // outputFile was just chosen in the print dialog (replacing a file of that name was
    // confirmed there): the next document is written to it even when an earlier one was. A
    // canvas takes the choice once; without it a file that took a document takes no second one.
    bool fileChosen = false;
    bool operator==(const PrintSetup&) const = default;
};

struct CanvasFont {
    QString name = QStringLiteral("Arial");
    double size = 10; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const CanvasFont&) const = default;
};

// A page to draw on in twips (1440 to the inch), measured from the top left corner of the
// printable area, with a current position as the original's printer had: printText() draws
// at (currentX, currentY) and then moves to the start of the next line, one line height
// down. Lines and boxes leave the current position at their end point.
//
// A document begins with the first drawing; newPage() starts the next page, endDoc() sends
// the document, killDoc() throws it away. The canvas can then print the next document.
//
// Failures (printer missing, file not writable, picture not loadable) set hasError() and
// errorString(); drawing after a failure does nothing until endDoc(), killDoc() or
// clearError().
class PageCanvas;

// After a document went to a PDF file that the clerk did not choose (no printer, no dialog),
// tells its name and folder; says nothing after a print on a printer.
void tellPdfWritten(const PageCanvas& canvas);

class PageCanvas {
public:
    static constexpr double TwipsPerInch = 1440.0;
    static constexpr double TwipsPerPoint = 20.0;

    virtual ~PageCanvas();

    // Document set-up. Orientation and paper size take effect at the next page when a
    // document is under way.
    PrintSetup printSetup() const { return m_setup; }
    virtual void setPrintSetup(const PrintSetup& setup);
    Orientation orientation() const { return m_setup.orientation; }
    void setOrientation(Orientation orientation);
    PaperSize paperSize() const { return m_setup.paperSize; }
    void setPaperSize(PaperSize size);
    int copies() const { return m_setup.copies; }
    void setCopies(int copies);

    // The printable area in twips (the original's ScaleWidth and ScaleHeight).
    virtual double scaleWidth() const = 0;
    virtual double scaleHeight() const = 0;
    // Size of one device pixel in twips (TwipsPerPixelX/Y).
    virtual double twipsPerPixelX() const = 0;
    virtual double twipsPerPixelY() const = 0;
    virtual QString deviceName() const = 0;
    // The PDF file the open or the last document went to; empty when it went to a printer.
    virtual QString documentPath() const { return {}; }

    double currentX() const { return m_x; }
    double currentY() const { return m_y; }
    void setCurrentX(double x) { m_x = x; }
    void setCurrentY(double y) { m_y = y; }
    void setCurrentPosition(double x, double y) { m_x = x; m_y = y; }

    const CanvasFont& font() const { return m_font; }
    void setFont(const CanvasFont& font) { m_font = font; }
    QString fontName() const { return m_font.name; }
    void setFontName(const QString& name) { m_font.name = name; }
    double fontSize() const { return m_font.size; }
    void setFontSize(double points) { m_font.size = points; }
    bool fontBold() const { return m_font.bold; }
    void setFontBold(bool on) { m_font.bold = on; }
    bool fontItalic() const { return m_font.italic; }
    void setFontItalic(bool on) { m_font.italic = on; }
    bool fontUnderline() const { return m_font.underline; }
    void setFontUnderline(bool on) { m_font.underline = on; }
    // Transparent text (the default) leaves what is under it; opaque text first paints its
    // cell in backColor().
    bool fontTransparent() const { return m_fontTransparent; }
    void setFontTransparent(bool on) { m_fontTransparent = on; }

    // Text, lines and box outlines.
    QColor foreColor() const { return m_foreColor; }
    void setForeColor(const QColor& color) { m_foreColor = color; }
    // Behind opaque text.
    QColor backColor() const { return m_backColor; }
    void setBackColor(const QColor& color) { m_backColor = color; }
    // Inside boxes drawn with drawBox() when fillStyle() is Solid.
    QColor fillColor() const { return m_fillColor; }
    void setFillColor(const QColor& color) { m_fillColor = color; }
    FillStyle fillStyle() const { return m_fillStyle; }
    void setFillStyle(FillStyle style) { m_fillStyle = style; }
    // Width of lines and outlines in device pixels.
    int drawWidth() const { return m_drawWidth; }
    void setDrawWidth(int pixels) { m_drawWidth = qMax(1, pixels); }

    // Prints text at the current position. With endLine the position then moves to x 0,
    // one line height below; without it, to the end of the text on the same line. Line
    // breaks (CR LF, LF, CR) start new lines at x 0; a tab moves to the next print zone
    // (every 14 average character widths from x 0).
    void printText(const QString& text, bool endLine = true);
    // Width of the widest line and height of all lines of text in the current font.
    double textWidth(const QString& text) const;
    double textHeight(const QString& text = QStringLiteral("X")) const;
    // The current font as a QFont whose pixel size is in twips, for drawing in twips.
    QFont qfont() const;

    void drawLine(double x1, double y1, double x2, double y2);
    void drawLine(double x1, double y1, double x2, double y2, const QColor& color);
    // A rectangle outlined in foreColor(), filled with fillColor() when fillStyle() is Solid.
    void drawBox(double x, double y, double width, double height);
    // A rectangle filled with color, outline included.
    void fillBox(double x, double y, double width, double height, const QColor& color);
    // Scales image into the rectangle. False when image is null.
    bool drawImage(const QImage& image, double x, double y, double width, double height);
    // Draws a picture file (PNG, BMP, JPEG, or SVG drawn as vectors) scaled into the
    // rectangle. False, with errorString() naming the file, when it cannot be loaded.
    bool drawPicture(const QString& file, double x, double y, double width, double height);

    // Number of the current page of the open document; 0 when none is open.
    int page() const { return m_page; }
    bool isPrinting() const { return m_page > 0; }
    // Ends the current page and starts the next one; the position goes back to 0,0.
    void newPage();
    // Ends and sends the document. True when it was written or printed (or nothing was
    // drawn), false after a failure; errorString() keeps the reason until the next
    // document begins.
    bool endDoc();
    // Ends the document without printing it.
    void killDoc();

    bool hasError() const { return m_broken; }
    QString errorString() const { return m_error; }
    void clearError() { m_error.clear(); m_broken = false; }

    // The layout of a page as PDF output uses it: the paper with 0.25 inch margins.
    static QPageLayout pdfPageLayout(const PrintSetup& setup);
    // The printable area of a page layout in twips.
    static QSizeF printableTwips(const QPageLayout& layout);

protected:
    PageCanvas() = default;

    // Opens a document; false (after setError()) when the device cannot be opened.
    virtual bool beginDocument() = 0;
    // Draws one line of text whose top left corner is at x,y (no line breaks; tabs as in
    // tabStops()). Font and colours are the canvas's current ones.
    virtual void drawTextAt(double x, double y, const QString& line) = 0;
    virtual void drawLineAt(const QLineF& line, const QColor& color) = 0;
    // outline or fill may be invalid colours, meaning none.
    virtual void drawBoxAt(const QRectF& rect, const QColor& outline, const QColor& fill) = 0;
    // source is the file the image came from, or empty.
    virtual void drawImageAt(const QImage& image, const QRectF& rect, const QString& source) = 0;
    virtual void drawSvgAt(QSvgRenderer& renderer, const QRectF& rect, const QString& source) = 0;
    virtual void startNewPage() = 0;
    virtual bool finishDocument() = 0;
    virtual void abortDocument() = 0;

    // Opens the document when none is open; false when it cannot be opened or an earlier
    // failure stopped the document.
    bool ensureDocument();
    // Records a failure: the rest of the document's drawing is skipped.
    void setError(const QString& error);

    struct TextPiece {
        double x;
        QString text;
    };
    // A line split at its tabs, each piece with its x position when the line starts at x.
    QList<TextPiece> tabStops(double x, const QString& line) const;
    // Where a line of text that starts at x ends.
    double lineEnd(double x, const QString& line) const;

private:
    static QStringList splitLines(const QString& text);

    PrintSetup m_setup;
    CanvasFont m_font;
    double m_x = 0;
    double m_y = 0;
    bool m_fontTransparent = true;
    QColor m_foreColor = Qt::black;
    QColor m_backColor = Qt::white;
    QColor m_fillColor = Qt::black;
    FillStyle m_fillStyle = FillStyle::Transparent;
    int m_drawWidth = 1;
    int m_page = 0;
    QString m_error;
    bool m_broken = false;
};

// The application's printer, as the original's Printer object: one canvas that keeps its
// set-up and font between documents. Real: a PrinterCanvas. Tests install a RecordingCanvas.
PageCanvas& printer();
// Installs another canvas; nullptr restores the real printer. The caller keeps ownership.
void setPrinter(PageCanvas* canvas);

} // namespace platform
