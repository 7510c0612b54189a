#pragma once
// What the width tests measure: the pixels a text needs, and the room a cell leaves for it.
#include <QAbstractItemView>
#include <QFontMetricsF>
#include <QListView>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace columnroom {

inline int needed(const QFont& font, const QString& text)
{
    return int(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
}

// The room a cell of the column leaves for its text: its rectangle less the margin the style
// keeps on each side of an item's text; of a list's item, what the viewport shows.
inline int textRoom(const QAbstractItemView* view, const QModelIndex& index)
{
    QRect cell = view->visualRect(index);
    if (qobject_cast<const QListView*>(view))
        cell.setRight(std::min(cell.right(), view->viewport()->rect().right()));
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    return cell.width() - 2 * margin;
}

inline int columnOf(const QAbstractItemView* view, const QString& heading)
{
    const QAbstractItemModel* model = view->model();
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->headerData(c, Qt::Horizontal).toString() == heading)
            return c;
    return -1;
}

} // namespace columnroom
