/*
 * Draws a canvas's text, lines, boxes and pictures with m_painter, whose coordinates are already
 * in twips. Subclasses start and end the painter on their device.
 */
#include "PainterCanvas.h"

#include <QFontMetricsF>
#include <QSvgRenderer>

namespace platform {

QPen PainterCanvas::pen(const QColor& color) const
{
    QPen result(color);
    // Line width is drawWidth pixels converted to twips: at 1200 dots per inch, one pixel is 1.2
    // twips.
    result.setWidthF(drawWidth() * twipsPerPixelX());
    return result;
}

void PainterCanvas::drawTextAt(double x, double y, const QString& line)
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

void PainterCanvas::drawLineAt(const QLineF& line, const QColor& color)
{
    m_painter.setPen(pen(color));
    m_painter.drawLine(line);
}

void PainterCanvas::drawBoxAt(const QRectF& rect, const QColor& outline, const QColor& fill)
{
    m_painter.setPen(outline.isValid() ? pen(outline) : QPen(Qt::NoPen));
    m_painter.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
    m_painter.drawRect(rect);
    // The brush is reset so that a fill does not carry over to later painter calls.
    m_painter.setBrush(Qt::NoBrush);
}

void PainterCanvas::drawImageAt(const QImage& image, const QRectF& rect, const QString&)
{
    m_painter.drawImage(rect, image);
}

void PainterCanvas::drawSvgAt(QSvgRenderer& renderer, const QRectF& rect, const QString&)
{
    renderer.render(&m_painter, rect);
}

} // namespace platform
