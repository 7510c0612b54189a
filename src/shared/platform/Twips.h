#pragma once
#include <QRect>
#include <QSize>
#include <QStringList>

class QAbstractItemView;
class QFont;
class QWidget;

// Window positions and sizes of the original are in twips, laid out for an 8-point system font at
// 15 twips a pixel. The port's font is wider, so the twip here follows the font: a twip is the
// original's twip scaled by the port font's character width against the original's. Whatever the
// original gave room for (a caption, a heading, a value) then shows whole.
namespace Twips {

inline constexpr double PerInch = 1440.0;
// The original's character: 6 pixels at 15 twips a pixel.
inline constexpr double ReferenceCharacter = 90.0;

// One character of a column or a box: the wider of a digit and the average capital, so that codes,
// serial numbers and amounts of n characters fit n characters' room.
double characterWidth(const QFont& font);
// The application's font.
double characterWidth();

double perPixelX();
double perPixelY();
int toPixelsX(double twips);
int toPixelsY(double twips);
double fromPixelsX(int pixels);
double fromPixelsY(int pixels);
QSize size(double width, double height);
QRect rect(double left, double top, double width, double height);

// The one width of a list or sheet column: n characters of the view's font, with the cell's
// margins and grid line around them.
int columnWidth(const QAbstractItemView* view, double characters);
// A column the original gave in twips: as many characters as the original's font put there.
int columnWidthTwips(const QAbstractItemView* view, double twips);
// The width of a text box that shows n characters whole, or the given text whole.
int boxWidth(const QWidget* box, double characters);
int boxWidth(const QWidget* box, const QString& text);
// The width of a list without columns whose widest item shows whole beside its scroll bar.
int listWidth(const QAbstractItemView* list, const QStringList& items);

} // namespace Twips
