/*
 * Renders a document into in-memory images, one per page, each sized to the paper at the chosen
 * resolution. The painter is mapped so that drawing units are twips from the top-left of the
 * printable area. beginDocument drops earlier pages and opens the first. startNewPage ends the
 * current painter and adds a fresh white page. finishDocument ends painting but keeps the images,
 * and abortDocument discards them.
 */
#include "ImageCanvas.h"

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

// A4 is 210 mm wide, so at 96 dpi that is 210 / 25.4 × 96 ≈ 793.7, which toSize rounds to 794
// pixels.
QSize ImageCanvas::paperPixels(const PrintSetup& setup, double dotsPerInch)
{
    // Millimetres: Qt keeps page sizes exact in them (see printableTwips).
    return (pdfPageLayout(setup).fullRect(QPageLayout::Millimeter).size() / 25.4 * dotsPerInch).toSize();
}

void ImageCanvas::beginPage()
{
    // The painter must end before the list grows, since appending may move the images it paints
    // on.
    if (m_painter.isActive())
        m_painter.end();
    const QPageLayout layout = pdfPageLayout(printSetup());
    QImage page(paperPixels(printSetup(), m_dpi), QImage::Format_RGB32);
    page.fill(Qt::white);
    m_pages.append(page);
    m_painter.begin(&m_pages.last());
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setRenderHint(QPainter::TextAntialiasing);
    const QPointF origin = layout.paintRect(QPageLayout::Millimeter).topLeft() / 25.4 * m_dpi;
    m_painter.translate(origin);
    // One twip becomes m_dpi / TwipsPerInch pixels, the inverse of twipsPerPixelX.
    const double scale = m_dpi / TwipsPerInch;
    m_painter.scale(scale, scale);
}

bool ImageCanvas::beginDocument()
{
    m_pages.clear();
    beginPage();
    return true;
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
