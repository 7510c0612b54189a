/*
 * Converts twips to pixels and back through the primary screen's logical resolution. It falls back
 * to 96 dpi when there is no screen or the screen reports none.
 */
#include "Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace Twips {

static double dpi(bool horizontal)
{
    const QScreen* s = QGuiApplication::primaryScreen();
    const double d = s ? (horizontal ? s->logicalDotsPerInchX() : s->logicalDotsPerInchY()) : 96.0;
    return d > 0 ? d : 96.0;
}

double perPixelX() { return PerInch / dpi(true); }
double perPixelY() { return PerInch / dpi(false); }
// At 96 dpi one pixel is 15 twips, so 5550 twips rounds to 370 pixels.
int toPixelsX(double twips) { return int(std::lround(twips / perPixelX())); }
int toPixelsY(double twips) { return int(std::lround(twips / perPixelY())); }
double fromPixelsX(int pixels) { return pixels * perPixelX(); }
double fromPixelsY(int pixels) { return pixels * perPixelY(); }

QSize size(double width, double height)
{
    return {toPixelsX(width), toPixelsY(height)};
}

QRect rect(double left, double top, double width, double height)
{
    return {toPixelsX(left), toPixelsY(top), toPixelsX(width), toPixelsY(height)};
}

} // namespace Twips
