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

// Lays a report's rows out on the canvas's pages: build() turns the rows into lines (group
// headings, rows, subtotals, the grand total), paginate() cuts them into pages, draw() draws
// them with each page's header and footer.
class ReportLayout
{
public:
    ReportLayout(const ReportDocument& doc, platform::PageCanvas& canvas, QDate printed);

    void build();
    // Pages as runs of lines: where each page starts.
    void paginate();
    void draw();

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
    };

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
    platform::PageCanvas& m_canvas;
    QDate m_printed;
    QVector<double> m_left, m_right;
    QVector<int> m_totalAt;
    QList<Line> m_lines;
    QList<int> m_pageStarts;
    double m_cellY = 0;
};

} // namespace reports
