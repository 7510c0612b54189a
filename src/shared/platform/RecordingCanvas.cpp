/*
 * Records each drawing operation of the PageCanvas base as a CanvasRecord instead of painting it,
 * for tests to query afterwards. Every drawing goes through addRecord, which first checks the
 * error set by setFailure: while that error is not empty, failed() hands it to setError and no
 * record is made. finishDocument and abortDocument skip that check, so their EndDoc and KillDoc
 * records are always appended. Each record is stamped with the base's current page and draw width,
 * and the page count starts at 1 in beginDocument and grows with each recorded new page.
 */
#include "RecordingCanvas.h"

#include <QFontMetricsF>
#include <QSvgRenderer>

namespace platform {

RecordingCanvas::RecordingCanvas() = default;

double RecordingCanvas::scaleWidth() const
{
    // A default QSizeF is invalid, so the size is derived from the set-up's PDF page layout until
    // setScaleSize is called; a fixed size of 0 by 0 is still valid and is returned.
    if (m_fixedSize.isValid())
        return m_fixedSize.width();
    return printableTwips(pdfPageLayout(printSetup())).width();
}

double RecordingCanvas::scaleHeight() const
{
    if (m_fixedSize.isValid())
        return m_fixedSize.height();
    return printableTwips(pdfPageLayout(printSetup())).height();
}

void RecordingCanvas::setScaleSize(double width, double height)
{
    // After setScaleSize(12000, 15840), both scales return these numbers whatever the paper; a
    // negative dimension makes the size invalid again, so the derived size returns.
    m_fixedSize = QSizeF(width, height);
}

void RecordingCanvas::setTwipsPerPixel(double x, double y)
{
    m_twipsPerPixelX = x;
    m_twipsPerPixelY = y;
}

QList<CanvasRecord> RecordingCanvas::records(CanvasRecord::Kind kind) const
{
    QList<CanvasRecord> result;
    for (const CanvasRecord& r : m_records) {
        if (r.kind == kind)
            result.append(r);
    }
    return result;
}

QStringList RecordingCanvas::textsOnPage(int pageNumber) const
{
    QStringList result;
    for (const CanvasRecord& r : m_records) {
        if (r.kind == CanvasRecord::Kind::Text && r.page == pageNumber)
            result.append(r.text);
    }
    return result;
}

const CanvasRecord* RecordingCanvas::findText(const QString& text, int occurrence) const
{
    for (const CanvasRecord& r : m_records) {
        // The count goes down only on matching texts: with occurrence 1 the first match is skipped
        // and the second is returned. The pointer points into m_records.
        if (r.kind == CanvasRecord::Kind::Text && r.text == text && occurrence-- == 0)
            return &r;
    }
    return nullptr;
}

void RecordingCanvas::clear()
{
    // The failure text, fixed size and twips per pixel survive a clear.
    m_records.clear();
    m_pageCount = 0;
    m_ended = 0;
    m_killed = 0;
}

bool RecordingCanvas::failed()
{
    if (m_failure.isEmpty())
        return false;
    // The error is passed to setError again on every call while the failure text is set.
    setError(m_failure);
    return true;
}

CanvasRecord RecordingCanvas::record(CanvasRecord::Kind kind) const
{
    CanvasRecord r;
    r.kind = kind;
    r.page = page();
    r.drawWidth = drawWidth();
    return r;
}

// The new record of a drawing operation, or null (and the error set) when drawing is to fail.
CanvasRecord* RecordingCanvas::addRecord(CanvasRecord::Kind kind)
{
    if (failed())
        return nullptr;
    m_records.append(record(kind));
    // The pointer is filled in at once by the caller, before anything else is appended.
    return &m_records.last();
}

void RecordingCanvas::recordPicture(CanvasRecord::Kind kind, const QRectF& rect, const QString& source, QSize size)
{
    if (CanvasRecord* r = addRecord(kind)) {
        r->rect = rect;
        r->text = source;
        r->imageSize = size;
    }
}

bool RecordingCanvas::beginDocument()
{
    if (failed())
        return false;
    // A set failure makes beginDocument fail before the page count is touched.
    m_pageCount = 1;
    return true;
}

void RecordingCanvas::drawTextAt(double x, double y, const QString& line)
{
    if (CanvasRecord* r = addRecord(CanvasRecord::Kind::Text)) {
        // The width comes from the base's lineEnd for this line, and the height is one line of
        // text.
        r->rect = QRectF(x, y, lineEnd(x, line) - x, textHeight());
        r->text = line;
        r->font = font();
        r->color = foreColor();
        r->transparent = fontTransparent();
    }
}

void RecordingCanvas::drawLineAt(const QLineF& line, const QColor& color)
{
    if (CanvasRecord* r = addRecord(CanvasRecord::Kind::Line)) {
        r->line = line;
        r->color = color;
    }
}

void RecordingCanvas::drawBoxAt(const QRectF& rect, const QColor& outline, const QColor& fill)
{
    if (CanvasRecord* r = addRecord(CanvasRecord::Kind::Box)) {
        r->rect = rect;
        r->color = outline;
        r->fill = fill;
    }
}

void RecordingCanvas::drawImageAt(const QImage& image, const QRectF& rect, const QString& source)
{
    // An image with a source file is recorded as a Picture, one without as an Image.
    recordPicture(source.isEmpty() ? CanvasRecord::Kind::Image : CanvasRecord::Kind::Picture, rect, source,
                  image.size());
}

void RecordingCanvas::drawSvgAt(QSvgRenderer& renderer, const QRectF& rect, const QString& source)
{
    // An SVG's recorded size is the renderer's default size.
    recordPicture(CanvasRecord::Kind::Picture, rect, source, renderer.defaultSize());
}

void RecordingCanvas::startNewPage()
{
    // Only a recorded new page counts, so while drawing fails the page count stays as it was.
    if (addRecord(CanvasRecord::Kind::NewPage))
        ++m_pageCount;
}

bool RecordingCanvas::finishDocument()
{
    // No failure check here: every finish is recorded and counted.
    m_records.append(record(CanvasRecord::Kind::EndDoc));
    ++m_ended;
    return true;
}

void RecordingCanvas::abortDocument()
{
    m_records.append(record(CanvasRecord::Kind::KillDoc));
    ++m_killed;
}

} // namespace platform
