/*
 * Converts between twips, pixels and character widths for laying out widgets. Twips per pixel come
 * from the application font's character width when a GUI application exists, and from the primary
 * screen's logical DPI otherwise. On top of that sit the widths a table column, line edit or list
 * needs to show a given number of characters or a text, each adding the style's margins and
 * frames.
 */
#include "Twips.h"

#include <QAbstractItemView>
#include <QGuiApplication>
#include <QFontMetricsF>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableView>
#include <cmath>

namespace Twips {

static double dpiPerPixel(bool horizontal)
{
    const QScreen* s = QGuiApplication::primaryScreen();
    const double d = s ? (horizontal ? s->logicalDotsPerInchX() : s->logicalDotsPerInchY()) : 96.0;
    // Twips per pixel from the DPI, with 96 used when there is no screen or it reports none.
    return PerInch / (d > 0 ? d : 96.0);
}

double characterWidth(const QFont& font)
{
    static const QString capitals = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    const QFontMetricsF fm(font);
    double digit = 0;
    for (char d = '0'; d <= '9'; ++d)
        digit = std::max(digit, fm.horizontalAdvance(QLatin1Char(d)));
    // The widest digit or the average capital, whichever is wider: digits of at most 7 px and
    // capitals averaging 7.5 px give 7.5.
    return std::max(digit, fm.horizontalAdvance(capitals) / capitals.size());
}

double characterWidth()
{
    // Measured once per font: every placement and column asks for it.
    static QString measured;
    static double width = 0;
    const QFont font = QGuiApplication::font();
    // Measured again whenever the application font changes, since its key then differs.
    if (width <= 0 || font.key() != measured) {
        measured = font.key();
        width = characterWidth(font);
    }
    return width;
}

static double perPixel(bool horizontal)
{
    // Without a QGuiApplication there are no fonts to measure, only the screen.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return dpiPerPixel(horizontal);
    const double w = characterWidth();
    // One character of the application font counts as ReferenceCharacter twips.
    return w > 0 ? ReferenceCharacter / w : dpiPerPixel(horizontal);
}

double perPixelX() { return perPixel(true); }
double perPixelY() { return perPixel(false); }
// Rounded to the nearest pixel.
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

int columnWidth(const QAbstractItemView* view, double characters)
{
    // An item's text keeps a margin of the focus frame and one pixel on each side; a table's
    // grid line takes one more pixel of the column.
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const auto* table = qobject_cast<const QTableView*>(view);
    const int grid = table && table->showGrid() ? 1 : 0;
    // Example: 10 characters of 7.4 px with a focus margin of 2 and a grid give 74 + 6 + 1 + 1 =
    // 82 pixels.
    return int(std::ceil(characters * characterWidth(view->font()))) + 2 * margin + grid + 1;
}

int columnWidthTwips(const QAbstractItemView* view, double twips)
{
    // Twips become characters through ReferenceCharacter.
    return columnWidth(view, twips / ReferenceCharacter);
}

static int boxAround(const QWidget* box, int text)
{
    QStyleOptionFrame option;
    option.initFrom(box);
    option.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box);
    // A line edit keeps two pixels each side of its text inside the frame.
    const QSize inner(text + 4, box->fontMetrics().height());
    // The style adds its frame around the text size.
    return box->style()->sizeFromContents(QStyle::CT_LineEdit, &option, inner, box).width();
}

int boxWidth(const QWidget* box, double characters)
{
    return boxAround(box, int(std::ceil(characters * characterWidth(box->font()))));
}

int boxWidth(const QWidget* box, const QString& text)
{
    return boxAround(box, int(std::ceil(QFontMetricsF(box->font()).horizontalAdvance(text))));
}

int listWidth(const QAbstractItemView* list, const QStringList& items)
{
    const QFontMetricsF fm(list->font());
    double widest = 0;
    for (const QString& item : items)
        widest = std::max(widest, fm.horizontalAdvance(item));
    const QStyle* style = list->style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    // The widest item plus item margins, the frame on both sides, a vertical scroll bar's width
    // and 2 more pixels.
    return int(std::ceil(widest)) + 2 * margin + 2 * list->frameWidth() +
           style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list) + 2;
}

} // namespace Twips
