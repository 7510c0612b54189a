#include "ColumnStretch.h"

#include <QEvent>
#include <QHeaderView>
#include <QMap>
#include <QPointer>
#include <QTableView>

#include <algorithm>

namespace platform {

namespace {

// Narrower than this the column shows too little to tell its rows apart.
constexpr int kLeastCharacters = 8;

// A stretched column is never narrower than its heading, nor than a few characters.
int leastStretched(const QTableView* view, int column)
{
    const QString heading = view->model() ? view->model()->headerData(column, Qt::Horizontal).toString() : QString();
    return std::max(kLeastCharacters * view->fontMetrics().horizontalAdvance(QLatin1Char('0')),
                    view->horizontalHeader()->fontMetrics().horizontalAdvance(heading.trimmed()) + 12);
}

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
        connect(header, &QHeaderView::sectionResized, this, &ColumnStretcher::sectionResized);
        connect(header, &QHeaderView::sectionCountChanged, this, &ColumnStretcher::fit);
        fit();
    }

    void setGivingWay(const QList<int>& columns)
    {
        m_given.clear();
        const QHeaderView* header = m_view->horizontalHeader();
        for (const int c : columns)
            if (c != m_column && c >= 0 && c < header->count())
                m_given.insert(c, header->sectionSize(c));
        // What the rows need changes with the rows.
        if (QAbstractItemModel* model = m_view->model()) {
            connect(model, &QAbstractItemModel::modelReset, this, &ColumnStretcher::fit, Qt::UniqueConnection);
            connect(model, &QAbstractItemModel::rowsInserted, this, &ColumnStretcher::fit, Qt::UniqueConnection);
            connect(model, &QAbstractItemModel::dataChanged, this, &ColumnStretcher::fit, Qt::UniqueConnection);
        }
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
        lendRoom(header);
        int others = 0;
        for (int c = 0; c < header->count(); ++c)
            if (c != m_column && !header->isSectionHidden(c))
                others += header->sectionSize(c);
        const int least = leastStretched(m_view, m_column);
        const int width = std::max(least, m_view->viewport()->width() - others);
        if (header->sectionSize(m_column) != width)
            header->resizeSection(m_column, width);
        m_fitting = false;
    }

private:
    void sectionResized(int column, int, int newSize)
    {
        // A width the window sets is the one a column giving way returns to.
        if (!m_fitting && m_given.contains(column))
            m_given[column] = newSize;
        fit();
    }

    // The width of a column's rows and heading.
    int rowsNeed(int column) const
    {
        const QAbstractItemView* view = m_view.data();
        return std::max(view->sizeHintForColumn(column), m_view->horizontalHeader()->sectionSizeHint(column));
    }

    // The columns giving way back at their own widths, less what the stretched column's rows lack.
    void lendRoom(QHeaderView* header)
    {
        if (m_given.isEmpty())
            return;
        int others = 0;
        for (int c = 0; c < header->count(); ++c)
            if (c != m_column && !header->isSectionHidden(c))
                others += m_given.value(c, header->sectionSize(c));
        const int wanted = rowsNeed(m_column);
        int lacking = wanted - (m_view->viewport()->width() - others);
        for (auto it = m_given.cbegin(); it != m_given.cend(); ++it) {
            const int c = it.key();
            int width = it.value();
            if (lacking > 0 && !header->isSectionHidden(c)) {
                const int own = rowsNeed(c);
                const int lent = std::clamp(width - own, 0, lacking);
                width -= lent;
                lacking -= lent;
            }
            if (header->sectionSize(c) != width)
                header->resizeSection(c, width);
        }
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
    QMap<int, int> m_given; // a column giving way first, and its own width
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

void stretchColumn(QTableView* view, int column, const QList<int>& givingWayFirst)
{
    stretchColumn(view, column);
    if (ColumnStretcher* s = stretcherOf(view))
        s->setGivingWay(givingWayFirst);
}

int stretchedColumn(const QTableView* view)
{
    const ColumnStretcher* s = stretcherOf(view);
    return s ? s->column() : -1;
}

int roomForColumns(const QTableView* view, int stretched, int stretchedAtLeast)
{
    const QHeaderView* header = view->horizontalHeader();
    int room = 2 * view->frameWidth() + std::max(leastStretched(view, stretched), stretchedAtLeast);
    if (view->verticalHeader()->isVisible())
        room += view->verticalHeader()->width();
    for (int c = 0; c < header->count(); ++c)
        if (c != stretched && !header->isSectionHidden(c))
            room += header->sectionSize(c);
    return room;
}

} // namespace platform
