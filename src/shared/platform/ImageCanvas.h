#pragma once

#include "PageCanvas.h"

#include <QImage>
#include <QList>
#include <QPainter>

namespace platform {

// A page canvas that draws each page into an image of the paper, white, with the printable
// area where the PDF output has it: what a preview shows is what the printer gets.
class ImageCanvas : public PageCanvas {
public:
    explicit ImageCanvas(const PrintSetup& setup = {}, double dotsPerInch = 96);
    ~ImageCanvas() override;

    double scaleWidth() const override;
    double scaleHeight() const override;
    double twipsPerPixelX() const override { return TwipsPerInch / m_dpi; }
    double twipsPerPixelY() const override { return TwipsPerInch / m_dpi; }
    QString deviceName() const override { return QStringLiteral("Preview"); }

    // The pages of the open or the last document.
    const QList<QImage>& pages() const { return m_pages; }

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
    void beginPage();
    QPen pen(const QColor& color) const;

    double m_dpi;
    QList<QImage> m_pages;
    QPainter m_painter;
};

} // namespace platform
