#pragma once
#include "ReportDefinition.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVector>

namespace platform {
class PageCanvas;
struct CanvasFont;
}

namespace reports {

class ReportDocument;

// A report's rows laid out on pages of a canvas's size: the rows become lines (group headings,
// rows, subtotals, the grand total), cut into pages, at construction; drawPage() draws one page
// with its header and footer on any canvas of that size, so that a preview draws only the pages
// in view and a printout one page after the other.
class ReportLayout
{
public:
    // Measures with the canvas; the layout does not keep it.
    ReportLayout(const ReportDocument& doc, platform::PageCanvas& canvas);

    int pageCount() const { return int(m_pageStarts.size()); }
    // Whether the document holds every value the page shows (ReportDocument::completeRows).
    bool pageComplete(int page) const;
    // Draws page (from 0) on the canvas's current page.
    void drawPage(platform::PageCanvas& canvas, int page);
    // Draws every page on the canvas, each after the first on a new page.
    void draw(platform::PageCanvas& canvas);

private:
    struct Line
    {
        enum class Kind { GroupHeader, Detail, GroupFooter, GrandTotal, Nothing };
        Kind kind = Kind::Detail;
        int row = -1;          // Detail: the record
        QString label;         // headers and footers
        QVector<double> sums;  // footers: one per total column
        double height = 0;
        double gapBefore = 0;  // dropped at the top of a page
        int needs = 0;         // the rows, from the first, whose values it shows or sums
    };

    void build();
    void paginate();
    int columnIndex(const QString& field) const;
    double height(const platform::CanvasFont& font);
    QString fill(QString text, const QString& value, int count, int page = 0, int pages = 0) const;
    double headerHeight();
    double footerHeight();
    void text(const QString& t, double x, double y, const platform::CanvasFont& font);
    void centred(const QString& t, double y, const platform::CanvasFont& font);
    // Text in a cell, cut to the cell's width, aligned as its column wants.
    void cell(const QString& t, double left, double right, bool alignRight, const platform::CanvasFont& font);
    double drawPageHeader();
    void drawPageFooter(int page, int pages);
    void drawLine(const Line& l, double y);

    const ReportDocument& m_doc;
    const ReportDefinition& m_def;
    // The canvas measured with or drawn on, while that lasts.
    platform::PageCanvas* m_canvas = nullptr;
    double m_width = 0, m_height = 0;
    QList<std::pair<platform::CanvasFont, double>> m_heights; // line height of each font used
    QVector<double> m_left, m_right;
    QVector<int> m_totalAt;
    QList<Line> m_lines;
    QList<int> m_pageStarts;
    double m_cellY = 0;
};

} // namespace reports
