/*
 * Implements clsArrayList over a QVariantList. Each member that changes or reads elements does its
 * work on m_list and then calls raise, so a Change callback, if one is set, gets that member's
 * code. Count is the only member that stores the size in the 16-bit m_count, and Resize builds on
 * that stored value.
 */
#include "clsArrayList.h"

#include <stdexcept>

namespace {

constexpr int kLargest = 32767; // the list's counters are 16-bit

[[noreturn]] void subscriptError()
{
    throw std::out_of_range("Subscript out of range");
}

} // namespace

// When no Change callback is set this does nothing, so the list also works with no listener.
void clsArrayList::raise(ChangeCode code)
{
    if (Change)
        Change(code);
}

void clsArrayList::checkRebuildable() const
{
    if (m_list.size() > kLargest)
        throw std::overflow_error("Overflow");
}

// For a list of 3 elements this returns 3 and keeps 3 for a later Resize.
int clsArrayList::Count()
{
    if (m_list.size() > kLargest)
        throw std::overflow_error("Overflow");
    m_count = qint16(m_list.size());
    return m_count;
}

void clsArrayList::AddItem(const QVariant& item)
{
    m_list.append(item);
    raise(Added);
}

void clsArrayList::Clear()
{
    m_list.clear();
    raise(Cleared);
}

void clsArrayList::InsertItem(const QVariant& item, int key)
{
    checkRebuildable();
    // The Inserted event below fires whether or not an element was inserted.
    if (key >= 0 && key < m_list.size())
        m_list.insert(key, item);
    raise(Inserted);
}

QVariant clsArrayList::GetItem(int key)
{
    if (key < 0 || key >= m_list.size())
        subscriptError();
    const QVariant item = m_list.at(key);
    raise(Read);
    return item;
}

QVariant clsArrayList::GetKey(const QVariant& item)
{
    checkRebuildable();
    QVariant found;
    const QString wanted = item.toString();
    for (int i = 0; i < m_list.size(); ++i) {
        // Only the element's text is upper-cased; the item's text is compared exactly as given.
        if (m_list.at(i).toString().toUpper() == wanted) {
            found = i;
            break;
        }
    }
    raise(Read);
    return found;
}

bool clsArrayList::IsInArrayList(const QVariant& item) const
{
    return m_list.contains(item);
}

void clsArrayList::RemoveItem(const QVariant& item)
{
    checkRebuildable();
    m_list.removeAll(item);
    raise(Removed);
}

void clsArrayList::RemoveKey(int key)
{
    checkRebuildable();
    if (key >= 0 && key < m_list.size())
        m_list.removeAt(key);
    raise(Removed);
}

void clsArrayList::Resize(int intUpDown, bool boolClear)
{
    // With m_count 3 and intUpDown 2, upper is 4 and the list gets 5 elements; with intUpDown -4,
    // upper is -1 and the list ends up empty.
    const int upper = m_count + intUpDown;
    if (upper < -1)
        subscriptError();
    if (boolClear)
        m_list.clear();
    // Growing pads the list with invalid QVariants. Unlike the other members, no change event is
    // raised.
    m_list.resize(upper + 1);
}
