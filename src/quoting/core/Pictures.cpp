/*
 * Turns SVG resources into pixel images for the windows. draw() first asks predrawn() for raw
 * pixels the build stored under ":/rendered/", at a name predrawnPath() derives from the SVG path,
 * size and background. Only when none match does it render the SVG with drawSvg(). Opaque
 * backgrounds use RGB32 and others premultiplied ARGB32, and the stored name ends in that format,
 * so both sides agree on the bytes.
 */
#include "Pictures.h"

#include "platform/Twips.h"

#include <QPainter>
#include <QResource>
#include <QSvgRenderer>

namespace Pictures {

namespace {

bool opaque(const QColor& background)
{
    return background.alpha() == 255;
}

QImage::Format formatOn(const QColor& background)
{
    return opaque(background) ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied;
}

} // namespace

QImage drawSvg(const QString& svgPath, QSize size, QColor background)
{
    QImage img(size, formatOn(background));
    img.fill(background);
    QSvgRenderer svg(svgPath);
    QPainter p(&img);
    svg.render(&p);
    p.end();
    return img;
}

QString predrawnPath(const Picture& picture)
{
    if (!picture.svg.startsWith(QLatin1String(":/")) || !picture.svg.endsWith(QLatin1String(".svg")))
        return {};
    // ":/images/wrench.svg" at 48×48 on transparent gives "images/wrench-48x48.argb32pm". On
    // opaque cyan the colour is added without its '#': "…-48x48-00ffff.rgb32". A fully transparent
    // background adds no colour part.
    QString path = picture.svg.mid(2).chopped(4) +
                   QStringLiteral("-%1x%2").arg(picture.size.width()).arg(picture.size.height());
    if (picture.background.alpha() != 0)
        path += '-' + picture.background.name(opaque(picture.background) ? QColor::HexRgb : QColor::HexArgb).mid(1);
    return path + (opaque(picture.background) ? QLatin1String(".rgb32") : QLatin1String(".argb32pm"));
}

QImage predrawn(const QString& svgPath, QSize size, QColor background)
{
    const QString path = predrawnPath({svgPath, size, background});
    if (path.isEmpty() || size.isEmpty())
        return {};
    const QResource stored(":/rendered/" + path);
    const qsizetype bytesPerLine = qsizetype(size.width()) * 4;
    // A stored picture is used only when it is uncompressed and exactly width×4×height bytes,
    // since QImage reads it as raw 32-bit pixels; a 48×48 picture is 9216 bytes.
    if (!stored.isValid() || stored.compressionAlgorithm() != QResource::NoCompression ||
        stored.size() != bytesPerLine * size.height())
        return {};
    // Read in place, where the program holds them (a painter on the picture copies them first);
    // copied when they are not aligned for 32-bit pixels.
    const QImage img(stored.data(), size.width(), size.height(), bytesPerLine, formatOn(background));
    return quintptr(stored.data()) % alignof(quint32) == 0 ? img : img.copy();
}

QPixmap draw(const QString& svgPath, QSize size, QColor background)
{
    QImage img = predrawn(svgPath, size, background);
    if (img.isNull())
        img = drawSvg(svgPath, size, background);
    return QPixmap::fromImage(std::move(img));
}

QList<Picture> startup()
{
    const QColor splash(0x00, 0xFF, 0xFF);
    return {
        {":/images/splash1.svg", Twips::size(5550, 2490), splash},
        {":/images/splash2.svg", Twips::size(5580, 2490), splash},
        {":/images/xwplus-product.svg", {300, 120}},
        {":/images/truck.svg", {260, 170}},
        {":/images/forks.svg", {140, 430}},
        {":/images/wrench.svg", {48, 48}},
        {":/images/xwplus.svg", {48, 48}},
    };
}

} // namespace Pictures
