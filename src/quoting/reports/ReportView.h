#pragma once
#include <QWidget>
#include "forms/WindowControls.h"

class QVBoxLayout;

namespace reports {
class ReportDocument;
}

// The report viewer control: the pages of a report as they print, one below the other, with a
// print button and zoom buttons above them.
class ReportView : public QWidget
{
    Q_OBJECT
public:
    explicit ReportView(QWidget* parent = nullptr);

    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdZoomIn = nullptr;
    QPushButton* cmdZoomOut = nullptr;
    QLabel* lblPages = nullptr;

    // Shows the document's pages (nullptr: none). The document must outlive the view's use of it.
    void setDocument(const reports::ReportDocument* document);
    int pageCount() const { return m_pages; }
    // The page images as shown, top to bottom.
    QList<QImage> pageImages() const;
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);

signals:
    void printRequested();

private:
    void render();

    const reports::ReportDocument* m_document = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_sheet = nullptr;
    QVBoxLayout* m_sheetLayout = nullptr;
    QList<QLabel*> m_pageLabels;
    int m_pages = 0;
    double m_zoom = 1.0;
};
