/*
 * Gives read-only item views and closed combo boxes the same keyboard search. Typed printable text
 * is matched, without case, against the start of the first visible column, walking down from the
 * current row and wrapping to the top. A ListFilter installed on the view holds the typed prefix
 * and a timer: keys that come within the platform's keyboard input interval extend the prefix, and
 * later keys start a new one. A DropDownFilter on a combo box reuses the ListFilter of the box's
 * popup view, so both search alike. Enter can also be made to click and double-click the current
 * row.
 */
#include "ListKeys.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QTableView>
#include <QTreeView>

namespace forms::ListKeys {

namespace {

// Picks the column to search. For tables and trees it is the first column in visual order that is
// not hidden, so a moved or hidden key column is skipped. For a QListView it is the model column,
// and for anything else 0. The result is -1 when every section is hidden.
int firstShownColumn(const QAbstractItemView* list)
{
    const QHeaderView* header = nullptr;
    if (auto* table = qobject_cast<const QTableView*>(list))
        header = table->horizontalHeader();
    else if (auto* tree = qobject_cast<const QTreeView*>(list))
        header = tree->header();
    else if (auto* plain = qobject_cast<const QListView*>(list))
        return plain->modelColumn();
    if (!header)
        return 0;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (!header->isSectionHidden(column))
            return column;
    }
    return -1;
}

bool rowHidden(const QAbstractItemView* list, int row)
{
    if (auto* table = qobject_cast<const QTableView*>(list))
        return table->isRowHidden(row);
    if (auto* plain = qobject_cast<const QListView*>(list))
        return plain->isRowHidden(row);
    // For trees, only rows directly under the view's root are checked.
    if (auto* tree = qobject_cast<const QTreeView*>(list))
        return tree->isRowHidden(row, list->rootIndex());
    return false;
}

bool plainKey(const QKeyEvent* key)
{
    // Shift and the keypad still count as plain, so capitals typed with Shift take part in the
    // search.
    return !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

bool typedText(const QKeyEvent* key)
{
    const QString text = key->text();
    // Only the first character is checked for being printable, and a space counts as printable.
    return plainKey(key) && !text.isEmpty() && text.at(0).isPrint();
}

// The list's keys. Typing goes on while the keys come quickly; a new search starts below the
// current row, so that typing the same letter again walks through the rows it begins.
class ListFilter : public QObject
{
public:
    ListFilter(QAbstractItemView* list, Enter enter) : QObject(list), m_list(list), m_enter(enter) {}

    void setEnter(Enter enter) { m_enter = enter; }

    // A clock that has never started means no key has been typed, so no search is going on.
    bool searching() const { return m_clock.isValid() && m_clock.elapsed() <= QApplication::keyboardInputInterval(); }

    QModelIndex find(const QString& typed)
    {
        const QAbstractItemModel* model = m_list->model();
        const QModelIndex root = m_list->rootIndex();
        const int rows = model ? model->rowCount(root) : 0;
        const int column = firstShownColumn(m_list);
        if (rows == 0 || column < 0)
            return {};
        const bool goesOn = searching();
        // Within the interval the new text extends the prefix; after it, the prefix starts again
        // with this key.
        m_typed = goesOn ? m_typed + typed : typed;
        m_clock.start();
        QString sought = m_typed;
        // A run of one repeated letter, such as "aaa", searches for "a" alone, so pressing a
        // letter again moves through the rows that start with it.
        const bool oneLetterAgain = sought.size() > 1 && sought.count(sought.at(0)) == sought.size();
        if (oneLetterAgain)
            sought = sought.left(1);
        const QModelIndex current = m_list->currentIndex();
        // A fresh search, or a repeated letter, starts one row below the current row so that it
        // moves on. A growing prefix checks the current row again, since that row may still match.
        // For example, at row 4, typing "s" then quickly "m": "s" searches from row 5 and finds,
        // say, row 7, then "sm" searches from row 7.
        int start = current.isValid() ? current.row() : 0;
        if (current.isValid() && (!goesOn || oneLetterAgain))
            ++start;
        for (int i = 0; i < rows; ++i) {
            // Past the last row the search wraps to the top; each row is looked at once at most.
            const int row = (start + i) % rows;
            if (rowHidden(m_list, row))
                continue;
            const QModelIndex cell = model->index(row, column, root);
            const Qt::ItemFlags flags = cell.flags();
            // Rows that are disabled or cannot be selected cannot be made current, so they are
            // passed over.
            if (!(flags & Qt::ItemIsEnabled) || !(flags & Qt::ItemIsSelectable))
                continue;
            if (cell.data().toString().startsWith(sought, Qt::CaseInsensitive))
                return cell;
        }
        return {};
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter counts only with no modifier other than the keypad flag; any other combination
        // passes through.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !(key->modifiers() & ~Qt::KeypadModifier)) {
            const QModelIndex current = m_list->currentIndex();
            // In Unchanged mode, or with no current row, Enter is left to the view and the window.
            if (m_enter != Enter::AsDoubleClick || !current.isValid())
                return false;
            // The row is marked first, as the mouse's press does.
            m_list->setCurrentIndex(current);
            // Emitting the view's own signals lets windows handle Enter with their mouse handlers.
            emit m_list->clicked(current);
            emit m_list->doubleClicked(current);
            return true;
        }
        // A space that starts nothing marks the row, as in any list.
        if (!typedText(key) || (key->key() == Qt::Key_Space && !searching()))
            return false;
        // A typed key is consumed even when nothing matches, so the view's own keyboard search
        // never runs.
        const QModelIndex found = find(key->text());
        if (found.isValid()) {
            m_list->setCurrentIndex(found);
            m_list->scrollTo(found);
        }
        return true;
    }

private:
    QAbstractItemView* m_list;
    Enter m_enter;
    QString m_typed;
    QElapsedTimer m_clock;
};

class DropDownFilter : public QObject
{
public:
    DropDownFilter(QComboBox* box, ListFilter* list) : QObject(box), m_box(box), m_list(list) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // An editable box keeps its own typing in its line edit.
        if (event->type() != QEvent::KeyPress || m_box->isEditable())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (!typedText(key))
            return false;
        QAbstractItemView* view = m_box->view();
        const int before = m_box->currentIndex();
        // The popup view's current row is first set to the box's choice, so find() starts from
        // that row even while the popup is closed.
        view->setCurrentIndex(m_box->model()->index(before, m_box->modelColumn(), m_box->rootModelIndex()));
        const QModelIndex found = m_list->find(key->text());
        // Only a move to a different row emits activated and textActivated, so the window sees it
        // as a chosen row.
        if (found.isValid() && found.row() != before) {
            m_box->setCurrentIndex(found.row());
            emit m_box->activated(found.row());
            emit m_box->textActivated(m_box->itemText(found.row()));
        }
        return true;
    }

private:
    QComboBox* m_box;
    ListFilter* m_list;
};

// A list made once (a shared maker's defaults) and again by its window (its double-click) keeps
// one filter.
ListFilter* listKeys(QAbstractItemView* list, Enter enter)
{
    // Tab leaves the list rather than moving between its cells.
    list->setTabKeyNavigation(false);
    // An existing filter is found among the view's children and only its Enter mode is updated, so
    // repeated calls do not stack filters that each answer every key.
    for (QObject* child : list->children())
        if (auto* filter = dynamic_cast<ListFilter*>(child)) {
            filter->setEnter(enter);
            return filter;
        }
    // The filter is parented to the list, so it is destroyed with it.
    auto* filter = new ListFilter(list, enter);
    list->installEventFilter(filter);
    return filter;
}

} // namespace

void readOnly(QAbstractItemView* list, Enter enter)
{
    listKeys(list, enter);
}

void dropDown(QComboBox* box)
{
    // The box's filter shares the popup view's ListFilter, so the open and closed box share one
    // typed prefix and timer.
    box->installEventFilter(new DropDownFilter(box, listKeys(box->view(), Enter::Unchanged)));
}

} // namespace forms::ListKeys
