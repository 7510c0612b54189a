#include "ColumnStretch.h"

#include <QEvent>
#include <QHeaderView>
#include <QPointer>
#include <QTableView>

#include <algorithm>

namespace platform {

namespace {

// Narrower than this the column shows too little to tell its rows apart.
constexpr int kLeastCharacters = 8;

class ColumnStretcher : public QObject
{
public:
    ColumnStretcher(QTableView* view, int column)
        : QObject(view)
        , m_view(view)
        , m_column(column)
    {
        setObjectName(QStringLiteral("xwColumnStretcher"));
        view->viewport()->installEventFilter(this);
        QHeaderView* header = view->horizontalHeader();
        // Any column's new width, its own included (a grid laying out its columns again).
        connect(header, &QHeaderView::sectionResized, this, &ColumnStretcher::fit);
        connect(header, &QHeaderView::sectionCountChanged, this, &ColumnStretcher::fit);
        fit();
    }

    int column() const { return m_column; }

    void setColumn(int column)
    {
        m_column = column;
        fit();
    }

    void fit()
    {
        QHeaderView* header = m_view ? m_view->horizontalHeader() : nullptr;
        if (m_fitting || !header || m_column < 0 || m_column >= header->count() || header->isSectionHidden(m_column))
            return;
        m_fitting = true;
        int others = 0;
        for (int c = 0; c < header->count(); ++c)
            if (c != m_column && !header->isSectionHidden(c))
                others += header->sectionSize(c);
        // Never narrower than its heading, nor than a few characters.
        const QString heading = m_view->model() ? m_view->model()->headerData(m_column, Qt::Horizontal).toString() : QString();
        const int least = std::max(kLeastCharacters * m_view->fontMetrics().horizontalAdvance(QLatin1Char('0')),
                                   header->fontMetrics().horizontalAdvance(heading.trimmed()) + 12);
        const int width = std::max(least, m_view->viewport()->width() - others);
        if (header->sectionSize(m_column) != width)
            header->resizeSection(m_column, width);
        m_fitting = false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The view's own width, less a vertical scroll bar that comes or goes with the rows.
        if (event->type() == QEvent::Resize && m_view && watched == m_view->viewport())
            fit();
        return false;
    }

private:
    QPointer<QTableView> m_view;
    int m_column;
    bool m_fitting = false;
};

ColumnStretcher* stretcherOf(const QTableView* view)
{
    return view ? view->findChild<ColumnStretcher*>(QStringLiteral("xwColumnStretcher"), Qt::FindDirectChildrenOnly)
                : nullptr;
}

} // namespace

void stretchColumn(QTableView* view, int column)
{
    if (!view)
        return;
    if (ColumnStretcher* s = stretcherOf(view)) {
        if (column < 0)
            delete s;
        else
            s->setColumn(column);
        return;
    }
    if (column >= 0)
        new ColumnStretcher(view, column);
}

int stretchedColumn(const QTableView* view)
{
    const ColumnStretcher* s = stretcherOf(view);
    return s ? s->column() : -1;
}

} // namespace platform
