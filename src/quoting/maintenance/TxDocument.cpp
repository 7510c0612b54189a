#include "TxDocument.h"

#include "platform/PrinterCanvas.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QSaveFile>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextLayout>
#include <memory>

namespace TxDocument {

namespace {

const QString FormatName = QStringLiteral("Xwplus document");
// Tab positions of the rich text are in pixels of a 96 dots-per-inch layout.
constexpr double TwipsPerTextPixel = 1440.0 / 96.0;
// A paragraph's stops as set, beside the positions its layout is given.
constexpr int StopsProperty = QTextFormat::UserProperty + 0x7d1;

QString encodeStops(const QList<TabStop>& stops)
{
    QStringList out;
    for (const TabStop& s : stops)
        out << QStringLiteral("%1:%2").arg(s.twips).arg(int(s.kind));
    return out.join(',');
}

QList<TabStop> decodeStops(const QString& text)
{
    QList<TabStop> stops;
    for (const QString& one : text.split(',', Qt::SkipEmptyParts)) {
        const QStringList parts = one.split(':');
        stops << TabStop{parts.value(0).toInt(), TabKind(parts.value(1).toInt())};
    }
    return stops;
}

// How many times its tab positions a layout of the document scales, as Qt's text engine does:
// by the paint device's resolution against the screen's.
double tabScale(const QTextDocument& doc)
{
    const QPaintDevice* device = doc.documentLayout()->paintDevice();
    if (!device)
        return 1;
    int screenDpi = 100;
    if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi))
        screenDpi = 96;
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        screenDpi = qRound(screen->logicalDotsPerInchY());
    return device->logicalDpiY() / double(screenDpi);
}

// The layout's tab positions for a paragraph of these stops and this text: a decimal stop
// stands at the point of the text that lands on it (at its end when it has none), so that text
// is right-aligned at the stop plus the width from the point on. Which stop a text lands on
// follows the text engine's rule: the first position beyond where the text before it ends.
QList<QTextOption::Tab> layoutTabs(const QList<TabStop>& stops, const QTextBlock& block, double scale)
{
    QList<QTextOption::Tab> tabs = toTextTabs(stops);
    const QString text = block.text();
    const QTextLayout* layout = block.layout();
    if (!text.contains('\t') || !layout || layout->lineCount() == 0)
        return tabs;
    bool decimal = false;
    for (const TabStop& s : stops)
        decimal = decimal || s.kind == DecimalTab;
    if (!decimal)
        return tabs;
    // Widths in tab-position units, from the laid-out line.
    auto xAt = [&](int position) {
        const QTextLine line = layout->lineForTextPosition(position);
        return line.isValid() ? line.cursorToX(position) / scale : 0.0;
    };
    const QStringList sections = text.split('\t');
    int start = sections[0].size() + 1;
    double x = xAt(start - 1) - xAt(0);
    std::vector<bool> used(stops.size(), false);
    for (int j = 1; j < sections.size(); ++j) {
        const int end = start + int(sections[j].size());
        const double width = xAt(end) - xAt(start);
        const int point = sections[j].indexOf('.');
        const double afterPoint = point < 0 ? 0 : xAt(end) - xAt(start + point);
        int k = 0;
        for (; k < stops.size(); ++k) {
            if (used[k])
                continue;
            const double at = stops[k].twips / TwipsPerTextPixel + (stops[k].kind == DecimalTab ? afterPoint : 0);
            if (at > x)
                break;
        }
        if (k == stops.size())
            break; // the engine's default stops from here on: no decimal stop left
        used[k] = true;
        double at = stops[k].twips / TwipsPerTextPixel;
        double begin = at;
        if (stops[k].kind == DecimalTab) {
            at += afterPoint;
            tabs[k].position = at;
            begin = at - width;
        } else if (stops[k].kind == CenteredTab) {
            begin = at - width / 2;
        }
        x = std::max(x, begin) + width;
        // Stops passed over stay where they are.
        for (int passed = 0; passed < k; ++passed)
            used[passed] = true;
        start = end + 1;
    }
    return tabs;
}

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

QList<TabStop> AgreementTableTabStops()
{
    return {{576, CenteredTab}, {1152, LeftTab},    {3744, LeftTab},   {6300, LeftTab},
            {7008, DecimalTab}, {8064, DecimalTab}, {9648, DecimalTab}};
}

void SetAgreementTable(QTextDocument& doc, int title, int first, int count)
{
    QTextCursor cursor(&doc);
    cursor.beginEditBlock();
    QTextBlockFormat stops;
    SetBlockTabStops(stops, AgreementTableTabStops());
    QTextCharFormat small;
    small.setFontPointSize(UnitColumnsPoints);
    auto setStops = [&](const QTextBlock& b) {
        cursor.setPosition(b.position());
        cursor.mergeBlockFormat(stops);
    };
    if (title >= 0)
        setStops(doc.findBlockByNumber(title));
    for (int n = first; n < first + count; ++n) {
        const QTextBlock b = doc.findBlockByNumber(n);
        if (!b.isValid())
            break;
        setStops(b);
        int tabs = 0, end = 0;
        for (const QString text = b.text(); end < text.size() && tabs < 4; ++end)
            tabs += text[end] == '\t';
        if (tabs == 4)
            --end;
        cursor.setPosition(b.position());
        cursor.setPosition(b.position() + end, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(small);
    }
    cursor.endEditBlock();
    AlignDecimalTabs(doc);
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
            // Qt's text engine does not stop delimiter tabs at their delimiter; AlignDecimalTabs
            // moves each to where the text at it has its point.
            tabs << QTextOption::Tab(at, QTextOption::RightTab);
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
        const TabKind kind = t.type == QTextOption::CenterTab                                           ? CenteredTab
                             : t.type == QTextOption::DelimiterTab || t.type == QTextOption::RightTab ? DecimalTab
                                                                                                       : LeftTab;
        stops << TabStop{int(qRound(t.position * TwipsPerTextPixel)), kind};
    }
    return stops;
}

QList<TabStop> BlockTabStops(const QTextBlockFormat& format)
{
    if (format.hasProperty(StopsProperty))
        return decodeStops(format.stringProperty(StopsProperty));
    return fromTextTabs(format.tabPositions());
}

void SetBlockTabStops(QTextBlockFormat& format, const QList<TabStop>& stops)
{
    format.setProperty(StopsProperty, encodeStops(stops));
    format.setTabPositions(toTextTabs(stops));
}

void AlignDecimalTabs(QTextDocument& doc)
{
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    const double scale = tabScale(doc);
    QTextCursor cursor(&doc);
    bool editing = false;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat format = b.blockFormat();
        if (!format.hasProperty(StopsProperty))
            continue;
        layout->blockBoundingRect(b); // lays the paragraph out
        const QList<QTextOption::Tab> tabs = layoutTabs(decodeStops(format.stringProperty(StopsProperty)), b, scale);
        if (tabs == format.tabPositions())
            continue;
        // Part of the change that made it, not a step of its own to undo.
        if (!editing) {
            cursor.joinPreviousEditBlock();
            editing = true;
        }
        QTextBlockFormat f = format;
        f.setTabPositions(tabs);
        cursor.setPosition(b.position());
        cursor.setBlockFormat(f);
    }
    if (editing)
        cursor.endEditBlock();
}

void SetTabStops(QTextDocument& doc, const QList<TabStop>& stops)
{
    QTextCursor cursor(&doc);
    cursor.select(QTextCursor::Document);
    QTextBlockFormat f;
    SetBlockTabStops(f, stops);
    cursor.mergeBlockFormat(f);
    AlignDecimalTabs(doc);
}

bool Save(const QTextDocument& doc, const QString& path, QString* error)
{
    QJsonArray tabs;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QJsonArray stops;
        for (const TabStop& s : BlockTabStops(b.blockFormat()))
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
        SetBlockTabStops(f, stops);
        cursor.setBlockFormat(f);
    }
    // Pictures added after the text was read: lay it out again with them.
    doc.markContentsDirty(0, doc.characterCount());
    AlignDecimalTabs(doc);
    return true;
}

bool Print(const QTextDocument& doc, platform::PageCanvas& canvas)
{
    // The agreement's own page, whatever the printout before it asked for.
    canvas.setOrientation(platform::Orientation::Portrait);
    canvas.setPaperSize(platform::PaperSize::Letter);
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
    // Measured again with the printer's fonts.
    AlignDecimalTabs(*copy);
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
