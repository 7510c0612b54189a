#include "TxDocument.h"

#include "platform/PrinterCanvas.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextImageFormat>
#include <memory>

namespace TxDocument {

namespace {

const QString FormatName = QStringLiteral("Xwplus document");
// Tab positions of the rich text are in pixels of a 96 dots-per-inch layout.
constexpr double TwipsPerTextPixel = 1440.0 / 96.0;

// The names of the pictures in the text, each once.
QStringList pictureNames(const QTextDocument& doc)
{
    QStringList names;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (f.isImageFormat() && !names.contains(f.toImageFormat().name()))
                names << f.toImageFormat().name();
        }
    return names;
}

} // namespace

QList<TabStop> AgreementTabStops()
{
    return {{1080, CenteredTab}, {2016, LeftTab}, {3024, LeftTab}, {4320, DecimalTab},
            {5040, DecimalTab},  {6048, DecimalTab}, {6192, LeftTab}, {7632, DecimalTab}};
}

QList<QTextOption::Tab> toTextTabs(const QList<TabStop>& stops)
{
    QList<QTextOption::Tab> tabs;
    for (const TabStop& s : stops) {
        const qreal at = s.twips / TwipsPerTextPixel;
        switch (s.kind) {
        case CenteredTab:
            tabs << QTextOption::Tab(at, QTextOption::CenterTab);
            break;
        case DecimalTab:
            tabs << QTextOption::Tab(at, QTextOption::DelimiterTab, QLatin1Char('.'));
            break;
        default:
            tabs << QTextOption::Tab(at, QTextOption::LeftTab);
        }
    }
    return tabs;
}

QList<TabStop> fromTextTabs(const QList<QTextOption::Tab>& tabs)
{
    QList<TabStop> stops;
    for (const QTextOption::Tab& t : tabs) {
        const TabKind kind = t.type == QTextOption::CenterTab ? CenteredTab : t.type == QTextOption::DelimiterTab ? DecimalTab : LeftTab;
        stops << TabStop{int(qRound(t.position * TwipsPerTextPixel)), kind};
    }
    return stops;
}

void SetTabStops(QTextDocument& doc, const QList<TabStop>& stops)
{
    QTextCursor cursor(&doc);
    cursor.select(QTextCursor::Document);
    QTextBlockFormat f;
    f.setTabPositions(toTextTabs(stops));
    cursor.mergeBlockFormat(f);
}

bool Save(const QTextDocument& doc, const QString& path, QString* error)
{
    QJsonArray tabs;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QJsonArray stops;
        for (const TabStop& s : fromTextTabs(b.blockFormat().tabPositions()))
            stops.append(QJsonArray{s.twips, int(s.kind)});
        tabs.append(stops);
    }
    QJsonObject pictures;
    for (const QString& name : pictureNames(doc)) {
        const QVariant v = doc.resource(QTextDocument::ImageResource, QUrl(name));
        const QImage image = v.value<QImage>();
        if (image.isNull())
            continue;
        QBuffer png;
        png.open(QIODevice::WriteOnly);
        image.save(&png, "PNG");
        pictures.insert(name, QString::fromLatin1(png.data().toBase64()));
    }
    const QJsonObject root{{"format", FormatName}, {"version", 1}, {"html", doc.toHtml()}, {"tabs", tabs}, {"pictures", pictures}};
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(root).toJson(QJsonDocument::Compact)) < 0 || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool Load(QTextDocument& doc, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    if (root.value("format").toString() != FormatName || !root.value("html").isString())
        return false;
    QHash<QString, QImage> pictures;
    const QJsonObject stored = root.value("pictures").toObject();
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        const QImage image = QImage::fromData(QByteArray::fromBase64(it.value().toString().toLatin1()), "PNG");
        if (!image.isNull())
            pictures.insert(it.key(), image);
    }
    doc.setHtml(root.value("html").toString());
    for (auto it = pictures.begin(); it != pictures.end(); ++it)
        doc.addResource(QTextDocument::ImageResource, QUrl(it.key()), it.value());
    const QJsonArray tabs = root.value("tabs").toArray();
    QTextCursor cursor(&doc);
    int i = 0;
    for (QTextBlock b = doc.begin(); b.isValid() && i < tabs.size(); b = b.next(), ++i) {
        QList<TabStop> stops;
        for (const QJsonValue& v : tabs.at(i).toArray()) {
            const QJsonArray s = v.toArray();
            stops << TabStop{s.at(0).toInt(), TabKind(s.at(1).toInt(LeftTab))};
        }
        cursor.setPosition(b.position());
        QTextBlockFormat f = b.blockFormat();
        f.setTabPositions(toTextTabs(stops));
        cursor.setBlockFormat(f);
    }
    // Pictures added after the text was read: lay it out again with them.
    doc.markContentsDirty(0, doc.characterCount());
    return true;
}

bool Print(const QTextDocument& doc, platform::PageCanvas& canvas)
{
    auto* paper = dynamic_cast<platform::PrinterCanvas*>(&canvas);
    QPainter* painter = paper ? paper->painter() : nullptr;
    if (!painter) {
        if (canvas.isPrinting())
            canvas.killDoc();
        return false;
    }
    // Laid out for the printer, as Qt prints rich text: fonts, tab stops and pictures scale with
    // its resolution. The painter draws in twips; the layout works in the printer's pixels.
    QPaintDevice* device = painter->device();
    const double dpiX = device->logicalDpiX(), dpiY = device->logicalDpiY();
    std::unique_ptr<QTextDocument> copy(doc.clone());
    for (const QString& name : pictureNames(doc))
        copy->addResource(QTextDocument::ImageResource, QUrl(name), doc.resource(QTextDocument::ImageResource, QUrl(name)));
    copy->documentLayout()->setPaintDevice(device);
    QTextFrameFormat frame = copy->rootFrame()->frameFormat();
    // Lengths of formats (margins, indents, tab stops) are pixels at 96 dots per inch, whatever
    // the device; only the page size is in the device's pixels.
    frame.setMargin(MarginTwips / TwipsPerTextPixel);
    copy->rootFrame()->setFrameFormat(frame);
    const QSizeF page(canvas.scaleWidth() * dpiX / 1440.0, canvas.scaleHeight() * dpiY / 1440.0);
    copy->setPageSize(page);
    const int pages = copy->pageCount();
    for (int p = 0; p < pages; ++p) {
        if (p > 0)
            canvas.newPage();
        painter = paper->painter();
        if (!painter || canvas.hasError())
            break;
        painter->save();
        painter->scale(1440.0 / dpiX, 1440.0 / dpiY);
        const QRectF shown(0, p * page.height(), page.width(), page.height());
        painter->translate(0, -shown.top());
        painter->setClipRect(shown);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = shown;
        copy->documentLayout()->draw(painter, context);
        painter->restore();
    }
    return canvas.endDoc();
}

} // namespace TxDocument
