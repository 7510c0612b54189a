#pragma once
#include <QColor>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <QString>

// The program's SVG pictures drawn into pixels: at a size in pixels, at a device pixel ratio of 1,
// on a transparent background or filled with a colour. Drawing their texts costs start-up more
// than anything else in the windows, so the build draws the pictures start-up shows ahead
// (predrawpictures) and the program only takes them; any other picture or size is drawn here.
namespace Pictures {

struct Picture
{
    QString svg; // a resource path, ":/images/....svg"
    QSize size;
    QColor background = Qt::transparent;
};

// The drawn-ahead picture when there is one of that size and background, else the SVG drawn.
QPixmap draw(const QString& svgPath, QSize size, QColor background = Qt::transparent);

// The SVG itself drawn, in RGB32 on an opaque background, else premultiplied ARGB32.
QImage drawSvg(const QString& svgPath, QSize size, QColor background = Qt::transparent);

// The picture the build drew ahead, or a null image when it drew none of that size and background.
QImage predrawn(const QString& svgPath, QSize size, QColor background = Qt::transparent);

// Where the build stores a drawn-ahead picture, under ":/rendered/": the SVG's resource path with
// the size and background in its name ("images/splash1-497x223-00ffff.rgb32"); its bytes are the
// image's own. Empty for an SVG that is not a resource.
QString predrawnPath(const Picture& picture);

// The pictures the splash and the start window show while the program starts, at the sizes they
// ask for: the ones the build draws ahead.
QList<Picture> startup();

} // namespace Pictures
