#pragma once

#include "PageCanvas.h"

#include <QPainter>

namespace platform {

// A page canvas that draws through a QPainter working in twips from the top left of the
// printable area; the canvases below it say what the painter draws on and how pages start and end.
class PainterCanvas : public PageCanvas {
protected:
    void drawTextAt(double x, double y, const QString& line) override;
    void drawLineAt(const QLineF& line, const QColor& color) override;
    void drawBoxAt(const QRectF& rect, const QColor& outline, const QColor& fill) override;
    void drawImageAt(const QImage& image, const QRectF& rect, const QString& source) override;
    void drawSvgAt(QSvgRenderer& renderer, const QRectF& rect, const QString& source) override;

    QPainter m_painter;

private:
    QPen pen(const QColor& color) const;
};

} // namespace platform
