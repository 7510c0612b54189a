/*
 * A preview widget with print and zoom buttons and a page count above a scroll area that stacks
 * the report's pages top to bottom, each framed and centred with gaps between. The layout is made
 * once per paper set-up on a 96 dpi measuring canvas; zooming only draws the same pages at more or
 * fewer dots per inch. Pages are drawn on demand into images kept most recently used first, and
 * after each paint the images outside the view are trimmed to a byte budget. A page whose rows are
 * not all read shows blank until it is complete.
 */
#include "ReportView.h"

#include "ReportDocument.h"
#include "ReportLayout.h"
#include "platform/ImageCanvas.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int kGap = 12;                        // pixels around and between the pages
// 48 MiB.
constexpr qsizetype kKeptBytes = 48 << 20;      // drawn pages kept beyond those in view
constexpr double kDotsPerInch = 96;             // at 100 %

} // namespace

// Paints the pages in view from the view's drawn pages.
class ReportView::PageArea : public QAbstractScrollArea
{
public:
    explicit PageArea(ReportView& view)
        : m_view(view)
    {
        setObjectName(QStringLiteral("pages"));
        // paintEvent fills the whole exposed rectangle itself.
        viewport()->setAutoFillBackground(false);
    }

    QPoint offset() const { return {horizontalScrollBar()->value(), verticalScrollBar()->value()}; }

    // The pages that meet a rectangle of the whole area.
    QList<int> pagesIn(const QRect& rect) const
    {
        QList<int> pages;
        // Each page takes its paper height plus a 2-pixel frame plus one gap. With 1056-pixel
        // paper the stride is 1070, so a rectangle whose top is 2000 starts its search at page
        // (2000 − 12) / 1070 = 1.
        const int stride = m_view.m_paper.height() + 2 + kGap;
        const int count = m_view.pageCount();
        if (count == 0 || stride <= 0)
            return pages;
        const int first = qMax(0, (rect.top() - kGap) / stride);
        const int last = qMin(count - 1, qMax(0, rect.bottom() - kGap) / stride);
        // The stride only narrows the range; each page is still tested against the rectangle.
        for (int p = first; p <= last; ++p)
            if (m_view.pageRect(p).intersects(rect))
                pages << p;
        return pages;
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(viewport());
        painter.fillRect(event->rect(), QColor(0x80, 0x80, 0x80));
        const QPoint at = offset();
        for (const int p : pagesIn(event->rect().translated(at))) {
            const QRect r = m_view.pageRect(p).translated(-at);
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawRect(r.adjusted(0, 0, -1, -1));
            // The image sits inside the one-pixel frame.
            painter.drawImage(r.topLeft() + QPoint(1, 1), m_view.pageImage(p));
        }
        // Trimmed after painting, so the pages just drawn are in view and stay kept.
        m_view.trimKept();
        emit m_view.painted();
    }

    void resizeEvent(QResizeEvent* event) override
    {
        QAbstractScrollArea::resizeEvent(event);
        // Scroll ranges depend on the viewport's size.
        m_view.updateScrollBars();
    }

private:
    ReportView& m_view;
};

ReportView::ReportView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CRViewer91"));
    auto* bar = new QHBoxLayout;
    // Alt+P is the Printer Setup menu's.
    cmdPrint = new QPushButton(QStringLiteral("P&rint"));
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdZoomOut = new QPushButton(QStringLiteral("Zoom &Out"));
    cmdZoomOut->setObjectName(QStringLiteral("cmdZoomOut"));
    cmdZoomIn = new QPushButton(QStringLiteral("Zoom &In"));
    cmdZoomIn->setObjectName(QStringLiteral("cmdZoomIn"));
    lblPages = new QLabel;
    lblPages->setObjectName(QStringLiteral("lblPages"));
    bar->addWidget(cmdPrint);
    bar->addWidget(cmdZoomOut);
    bar->addWidget(cmdZoomIn);
    bar->addSpacing(20);
    bar->addWidget(lblPages);
    bar->addStretch();

    m_area = new PageArea(*this);
    m_area->verticalScrollBar()->setSingleStep(20);
    m_area->horizontalScrollBar()->setSingleStep(20);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(bar);
    layout->addWidget(m_area, 1);

    connect(cmdPrint, &QPushButton::clicked, this, &ReportView::printRequested);
    // Each click scales by 1.25; setZoom holds the result between 0.25 and 4.
    connect(cmdZoomIn, &QPushButton::clicked, this, [this] { setZoom(m_zoom * 1.25); });
    connect(cmdZoomOut, &QPushButton::clicked, this, [this] { setZoom(m_zoom / 1.25); });
}

ReportView::~ReportView() = default;

QAbstractScrollArea* ReportView::pageArea() const
{
    return m_area;
}

void ReportView::setDocument(const reports::ReportDocument* document)
{
    m_document = document;
    // Dropping the layout makes layOut build a new one for the new document.
    m_layout.reset();
    layOut();
    m_area->verticalScrollBar()->setValue(0);
    m_area->horizontalScrollBar()->setValue(0);
}

void ReportView::updateDocument(const reports::ReportDocument* document)
{
    m_document = document;
    // Unlike setDocument, the scroll position stays, so the reader keeps their place.
    m_layout.reset();
    layOut();
}

bool ReportView::pageComplete(int page) const
{
    return m_layout && page >= 0 && page < pageCount() && m_layout->pageComplete(page);
}

int ReportView::pageCount() const
{
    return m_layout ? m_layout->pageCount() : 0;
}

void ReportView::setZoom(double zoom)
{
    QScrollBar* v = m_area->verticalScrollBar();
    QScrollBar* h = m_area->horizontalScrollBar();
    const QSize before = contentSize();
    // The scroll position is kept as a fraction of the content: 500 of 2000 is 0.25, and after
    // zooming to a height of 4000 it becomes 1000.
    const double down = before.height() > 0 ? double(v->value()) / before.height() : 0;
    const double across = before.width() > 0 ? double(h->value()) / before.width() : 0;
    m_zoom = qBound(0.25, zoom, 4.0);
    layOut();
    // The same place of the report stays at the top.
    const QSize after = contentSize();
    v->setValue(qRound(down * after.height()));
    h->setValue(qRound(across * after.width()));
}

void ReportView::layOut()
{
    // Kept images are always dropped, since they depend on zoom and paper.
    m_kept.clear();
    if (m_document) {
        platform::PrintSetup setup = platform::printer().printSetup();
        // The report's orientation overrides the printer's before comparing with the set-up in
        // use.
        setup.orientation = m_document->definition().orientation;
        // Laid out again only for another paper: a zoom draws the same pages larger.
        if (!m_layout || setup != m_setup) {
            m_setup = setup;
            platform::ImageCanvas measure(m_setup, kDotsPerInch);
            m_layout = std::make_unique<reports::ReportLayout>(*m_document, measure);
        }
        m_paper = platform::ImageCanvas::paperPixels(m_setup, kDotsPerInch * m_zoom);
    } else {
        m_layout.reset();
        m_paper = {};
    }
    const int pages = pageCount();
    lblPages->setText(pages == 1 ? QStringLiteral("1 page") : QStringLiteral("%1 pages").arg(pages));
    cmdPrint->setEnabled(m_document != nullptr);
    updateScrollBars();
    m_area->viewport()->update();
}

QSize ReportView::contentSize() const
{
    const int pages = pageCount();
    if (pages == 0)
        return {};
    // Width is the framed paper with a gap on each side; height is a top gap plus, for each page,
    // its framed paper and the gap below it.
    return {m_paper.width() + 2 + 2 * kGap, kGap + pages * (m_paper.height() + 2 + kGap)};
}

QRect ReportView::pageRect(int page) const
{
    const QSize framed = m_paper + QSize(2, 2);
    // Centred when the viewport is wider than the page, else held at the gap.
    const int x = qMax(kGap, (m_area->viewport()->width() - framed.width()) / 2);
    return {QPoint(x, kGap + page * (framed.height() + kGap)), framed};
}

void ReportView::updateScrollBars()
{
    const QSize content = contentSize();
    const QSize view = m_area->viewport()->size();
    QScrollBar* v = m_area->verticalScrollBar();
    QScrollBar* h = m_area->horizontalScrollBar();
    // A range of 0 when the content fits hides any scrolling.
    v->setRange(0, qMax(0, content.height() - view.height()));
    v->setPageStep(view.height());
    h->setRange(0, qMax(0, content.width() - view.width()));
    h->setPageStep(view.width());
}

QList<int> ReportView::pagesInView() const
{
    return m_area->pagesIn(m_area->viewport()->rect().translated(m_area->offset()));
}

QList<int> ReportView::pagesKept() const
{
    QList<int> pages;
    for (const auto& [page, image] : m_kept)
        pages << page;
    return pages;
}

QImage ReportView::pageImage(int page)
{
    for (qsizetype i = 0; i < m_kept.size(); ++i) {
        if (m_kept.at(i).first == page) {
            // A hit moves to the front, so the list stays ordered from most to least recently
            // used.
            m_kept.move(i, 0);
            return m_kept.first().second;
        }
    }
    if (!m_layout || page < 0 || page >= pageCount())
        return {};
    // A blank page is not kept, so it is drawn for real once its rows are read.
    if (!m_layout->pageComplete(page)) {
        QImage blank(m_paper, QImage::Format_RGB32);
        blank.fill(Qt::white);
        return blank;
    }
    // A fresh canvas at the zoomed resolution draws just this page; its first page image is kept.
    platform::ImageCanvas canvas(m_setup, kDotsPerInch * m_zoom);
    m_layout->drawPage(canvas, page);
    canvas.endDoc();
    m_kept.prepend({page, canvas.pages().value(0)});
    return m_kept.first().second;
}

void ReportView::trimKept()
{
    // Walks from most recently used: pages in view always stay and count for nothing; each other
    // image stays while the running total of kept off-view images remains within kKeptBytes, and
    // any that would pass it are removed.
    const QList<int> shown = pagesInView();
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < m_kept.size();) {
        const auto& [page, image] = m_kept.at(i);
        if (!shown.contains(page) && bytes + image.sizeInBytes() > kKeptBytes) {
            m_kept.removeAt(i);
            continue;
        }
        if (!shown.contains(page))
            bytes += image.sizeInBytes();
        ++i;
    }
}
