#pragma once
#include <QRect>
#include <QSize>

// Window positions and sizes of the original are in twips (1440 to the inch). The placement rules
// that depend on them convert through the screen's logical resolution.
namespace Twips {

inline constexpr double PerInch = 1440.0;

double perPixelX();
double perPixelY();
int toPixelsX(double twips);
int toPixelsY(double twips);
double fromPixelsX(int pixels);
double fromPixelsY(int pixels);
QSize size(double width, double height);
QRect rect(double left, double top, double width, double height);

} // namespace Twips
