#include "ImageCanvas.h"

#include <QFontMetricsF>
#include <QSvgRenderer>

namespace platform {

ImageCanvas::ImageCanvas(const PrintSetup& setup, double dotsPerInch)
    : m_dpi(dotsPerInch)
{
    PageCanvas::setPrintSetup(setup);
}

ImageCanvas::~ImageCanvas()
{
    if (m_painter.isActive())
        m_painter.end();
}

double ImageCanvas::scaleWidth() const
{
    return printableTwips(pdfPageLayout(printSetup())).width();
}

double ImageCanvas::scaleHeight() const
{
    return printableTwips(pdfPageLayout(printSetup())).height();
}

void ImageCanvas::beginPage()
{
    if (m_painter.isActive())
        m_painter.end();
    const QPageLayout layout = pdfPageLayout(printSetup());
    // Millimetres: Qt keeps page sizes exact in them (see printableTwips).
    const QSizeF paper = layout.fullRect(QPageLayout::Millimeter).size() / 25.4 * m_dpi;
    QImage page(paper.toSize(), QImage::Format_RGB32);
    page.fill(Qt::white);
    m_pages.append(page);
    m_painter.begin(&m_pages.last());
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setRenderHint(QPainter::TextAntialiasing);
    const QPointF origin = layout.paintRect(QPageLayout::Millimeter).topLeft() / 25.4 * m_dpi;
    m_painter.translate(origin);
    const double scale = m_dpi / TwipsPerInch;
    m_painter.scale(scale, scale);
}

bool ImageCanvas::beginDocument()
{
    m_pages.clear();
    beginPage();
    return true;
}

QPen ImageCanvas::pen(const QColor& color) const
{
    QPen result(color);
    result.setWidthF(drawWidth() * twipsPerPixelX());
    return result;
}

void ImageCanvas::drawTextAt(double x, double y, const QString& line)
{
    const QFont font = qfont();
    m_painter.setFont(font);
    const QFontMetricsF metrics(font);
    if (!fontTransparent())
        m_painter.fillRect(QRectF(x, y, lineEnd(x, line) - x, metrics.lineSpacing()), backColor());
    m_painter.setPen(foreColor());
    for (const TextPiece& piece : tabStops(x, line))
        m_painter.drawText(QPointF(piece.x, y + metrics.ascent()), piece.text);
}

void ImageCanvas::drawLineAt(const QLineF& line, const QColor& color)
{
    m_painter.setPen(pen(color));
    m_painter.drawLine(line);
}

void ImageCanvas::drawBoxAt(const QRectF& rect, const QColor& outline, const QColor& fill)
{
    m_painter.setPen(outline.isValid() ? pen(outline) : QPen(Qt::NoPen));
    m_painter.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
    m_painter.drawRect(rect);
    m_painter.setBrush(Qt::NoBrush);
}

void ImageCanvas::drawImageAt(const QImage& image, const QRectF& rect, const QString&)
{
    m_painter.drawImage(rect, image);
}

void ImageCanvas::drawSvgAt(QSvgRenderer& renderer, const QRectF& rect, const QString&)
{
    renderer.render(&m_painter, rect);
}

void ImageCanvas::startNewPage()
{
    beginPage();
}

bool ImageCanvas::finishDocument()
{
    m_painter.end();
    return true;
}

void ImageCanvas::abortDocument()
{
    m_painter.end();
    m_pages.clear();
}

} // namespace platform
