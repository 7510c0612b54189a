#pragma once
#include <QVariant>
#include <QVariantList>
#include <functional>

// A growable, ordered list of values of any type. The exchange files' mapping lists are built
// with it: element 0 the source query, then one field layout per element.
//
// Keys are element indexes from 0. Errors are those of the list it replaces: an index outside
// the list raises "Subscript out of range" (std::out_of_range), more than 32767 elements
// "Overflow" (std::overflow_error) where the count is taken.
class clsArrayList
{
public:
    // Change codes given to the event after a member has done its work.
    enum ChangeCode { Cleared = 0, Added = 1, Inserted = 2, Removed = 3, Read = 5 };
    std::function<void(int)> Change;

    // Upper bound plus one; also remembered for Resize.
    int Count();

    QVariantList List() const { return m_list; }
    void setList(const QVariantList& list) { m_list = list; }

    qint32 Sort() const { return m_sort; }
    void setSort(qint32 value) { m_sort = value; }

    void AddItem(const QVariant& item);
    void Clear();
    // Before the element at key; a key outside the list adds nothing.
    void InsertItem(const QVariant& item, int key);
    QVariant GetItem(int key);
    // Index of the first element whose upper-case text equals the item as given; invalid when none.
    QVariant GetKey(const QVariant& item);
    bool IsInArrayList(const QVariant& item) const;
    void Refresh() {}
    // Every element equal to the item.
    void RemoveItem(const QVariant& item);
    // A key outside the list removes nothing.
    void RemoveKey(int key);
    // New upper bound: the count last reported plus intUpDown, not the present size.
    void Resize(int intUpDown = 0, bool boolClear = false);

private:
    void raise(ChangeCode code);
    void checkRebuildable() const;

    QVariantList m_list;
    qint16 m_count = 0;
    qint32 m_sort = 0;
};
