#pragma once

#include "PainterCanvas.h"

#include <QImage>
#include <QList>

namespace platform {

// A page canvas that draws each page into an image of the paper, white, with the printable
// area where the PDF output has it: what a preview shows is what the printer gets.
class ImageCanvas : public PainterCanvas {
public:
    explicit ImageCanvas(const PrintSetup& setup = {}, double dotsPerInch = 96);
    ~ImageCanvas() override;

    double scaleWidth() const override;
    double scaleHeight() const override;
    double twipsPerPixelX() const override { return TwipsPerInch / m_dpi; }
    double twipsPerPixelY() const override { return TwipsPerInch / m_dpi; }
    QString deviceName() const override { return QStringLiteral("Preview"); }

    // The size of a page's image: the paper at that resolution.
    static QSize paperPixels(const PrintSetup& setup, double dotsPerInch);

    // The pages of the open or the last document.
    const QList<QImage>& pages() const { return m_pages; }

protected:
    bool beginDocument() override;
    void startNewPage() override;
    bool finishDocument() override;
    void abortDocument() override;

private:
    void beginPage();

    double m_dpi;
    QList<QImage> m_pages;
};

} // namespace platform
