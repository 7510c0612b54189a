#pragma once

#include "PageCanvas.h"

#include <QList>
#include <QSize>

namespace platform {

// One operation a RecordingCanvas saw.
struct CanvasRecord {
    enum class Kind { Text, Line, Box, Image, Picture, NewPage, EndDoc, KillDoc };
    Kind kind = Kind::Text;
    int page = 0;          // page of the document it was drawn on
    QRectF rect;           // Text: x, y of the top left, width and line height; Box, Image, Picture: the rectangle
    QLineF line;           // Line only
    QString text;          // Text: the line printed; Picture: the file
    CanvasFont font;       // Text only
    QColor color;          // Text, Line: the colour; Box: the outline (invalid = none)
    QColor fill;           // Box: the fill (invalid = none)
    bool transparent = true; // Text only
    int drawWidth = 1;     // Line, Box
    QSize imageSize;       // Image, Picture (raster pictures)
};

// A page canvas that draws nothing and records every operation, for tests to read back
// positions and texts. Its geometry is that of the PDF output (paper with 0.25 inch
// margins, 1200 dots per inch) unless set otherwise, and it measures text with the same
// fonts, so positions match what PrinterCanvas puts on paper.
class RecordingCanvas : public PageCanvas {
public:
    RecordingCanvas();

    double scaleWidth() const override;
    double scaleHeight() const override;
    double twipsPerPixelX() const override { return m_twipsPerPixelX; }
    double twipsPerPixelY() const override { return m_twipsPerPixelY; }
    QString deviceName() const override { return QStringLiteral("Recording"); }

    // Fixes the printable size instead of deriving it from paper and orientation.
    void setScaleSize(double width, double height);
    void setTwipsPerPixel(double x, double y);
    // Makes every drawing fail with this error until it is set to an empty text, as a
    // printer out of paper would.
    void setFailure(const QString& error) { m_failure = error; }

    const QList<CanvasRecord>& records() const { return m_records; }
    QList<CanvasRecord> records(CanvasRecord::Kind kind) const;
    QList<CanvasRecord> texts() const { return records(CanvasRecord::Kind::Text); }
    // The texts of one page, in the order printed.
    QStringList textsOnPage(int page) const;
    // The n-th (0-based) text record whose text is exactly text; nullptr when there is none.
    const CanvasRecord* findText(const QString& text, int occurrence = 0) const;
    // Pages of the open or the last document.
    int pageCount() const { return m_pageCount; }
    int documentsEnded() const { return m_ended; }
    int documentsKilled() const { return m_killed; }
    void clear();

protected:
    bool beginDocument() override;
    void drawTextAt(double x, double y, const QString& line) override;
    void drawLineAt(const QLineF& line, const QColor& color) override;
    void drawBoxAt(const QRectF& rect, const QColor& outline, const QColor& fill) override;
    void drawImageAt(const QImage& image, const QRectF& rect, const QString& source) override;
    void drawSvgAt(QSvgRenderer& renderer, const QRectF& rect, const QString& source) override;
    void startNewPage() override;
    bool finishDocument() override;
    void abortDocument() override;

private:
    bool failed();
    CanvasRecord record(CanvasRecord::Kind kind) const;
    CanvasRecord* addRecord(CanvasRecord::Kind kind);
    void recordPicture(CanvasRecord::Kind kind, const QRectF& rect, const QString& source, QSize size);

    QList<CanvasRecord> m_records;
    QSizeF m_fixedSize;
    double m_twipsPerPixelX = 1.2;
    double m_twipsPerPixelY = 1.2;
    QString m_failure;
    int m_pageCount = 0;
    int m_ended = 0;
    int m_killed = 0;
};

} // namespace platform
