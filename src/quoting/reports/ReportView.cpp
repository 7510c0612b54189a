#include "ReportView.h"

#include "ReportDocument.h"
#include "platform/ImageCanvas.h"
#include "platform/PageCanvas.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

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

    m_sheet = new QWidget;
    m_sheet->setObjectName(QStringLiteral("sheet"));
    m_sheet->setStyleSheet(QStringLiteral("#sheet { background: #808080; }"));
    m_sheetLayout = new QVBoxLayout(m_sheet);
    m_sheetLayout->setSpacing(12);
    m_sheetLayout->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll = new QScrollArea;
    m_scroll->setWidget(m_sheet);
    m_scroll->setWidgetResizable(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);

    connect(cmdPrint, &QPushButton::clicked, this, &ReportView::printRequested);
    connect(cmdZoomIn, &QPushButton::clicked, this, [this] { setZoom(m_zoom * 1.25); });
    connect(cmdZoomOut, &QPushButton::clicked, this, [this] { setZoom(m_zoom / 1.25); });
}

void ReportView::setDocument(const reports::ReportDocument* document)
{
    m_document = document;
    render();
}

void ReportView::setZoom(double zoom)
{
    m_zoom = qBound(0.25, zoom, 4.0);
    render();
}

QList<QImage> ReportView::pageImages() const
{
    QList<QImage> out;
    for (const QLabel* l : m_pageLabels)
        out << l->pixmap().toImage();
    return out;
}

void ReportView::render()
{
    qDeleteAll(m_pageLabels);
    m_pageLabels.clear();
    m_pages = 0;
    if (m_document) {
        platform::ImageCanvas canvas(platform::printer().printSetup(), 96 * m_zoom);
        m_document->print(canvas);
        for (const QImage& page : canvas.pages()) {
            auto* label = new QLabel;
            label->setObjectName(QStringLiteral("page_%1").arg(m_pages++));
            label->setPixmap(QPixmap::fromImage(page));
            label->setFrameShape(QFrame::Box);
            m_sheetLayout->addWidget(label);
            m_pageLabels << label;
        }
    }
    lblPages->setText(m_pages == 1 ? QStringLiteral("1 page") : QStringLiteral("%1 pages").arg(m_pages));
    cmdPrint->setEnabled(m_document != nullptr);
}
