#pragma once
#include <QAbstractScrollArea>
#include <QImage>
#include <QList>
#include <memory>

#include "forms/WindowControls.h"
#include "platform/PageCanvas.h"

namespace reports {
class ReportDocument;
class ReportLayout;
}

// The report viewer control: the pages of a report as they print, one below the other, with a
// print button and zoom buttons above them. The report is laid out once; a page is drawn when it
// comes into view, and only the last few drawn are kept.
class ReportView : public QWidget
{
    Q_OBJECT
public:
    explicit ReportView(QWidget* parent = nullptr);
    ~ReportView() override;

    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdZoomIn = nullptr;
    QPushButton* cmdZoomOut = nullptr;
    QLabel* lblPages = nullptr;

    // Shows the document's pages (nullptr: none). The document must outlive the view's use of it.
    void setDocument(const reports::ReportDocument* document);
    // The same report with more of its values read: drawn again where it stands, at the same zoom.
    void updateDocument(const reports::ReportDocument* document);
    int pageCount() const;
    // A page (from 0) as shown at the present zoom, drawn now unless it is kept; a blank page
    // while its values are still being read.
    QImage pageImage(int page);
    bool pageComplete(int page) const;
    // The pages in view, top to bottom.
    QList<int> pagesInView() const;
    // The pages kept drawn, the latest first.
    QList<int> pagesKept() const;
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    // The scrolling area the pages lie in.
    QAbstractScrollArea* pageArea() const;

signals:
    void printRequested();
    void painted();

private:
    class PageArea;

    void layOut();
    // Where a page's paper lies in the area's whole height and width, in pixels.
    QRect pageRect(int page) const;
    QSize contentSize() const;
    void updateScrollBars();
    // Drops the drawn pages beyond what may be kept, never those in view.
    void trimKept();

    const reports::ReportDocument* m_document = nullptr;
    std::unique_ptr<reports::ReportLayout> m_layout;
    platform::PrintSetup m_setup; // of the layout: the printer's, in the report's orientation
    PageArea* m_area = nullptr;
    QSize m_paper;                // a page at the present zoom, in pixels
    QList<std::pair<int, QImage>> m_kept;
    double m_zoom = 1.0;
};
