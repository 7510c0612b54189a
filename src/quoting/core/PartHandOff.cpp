#include "PartHandOff.h"

#include <QHash>
#include <QPointer>

#include "platform/MessageBoxes.h"

PickedPartReceiver::~PickedPartReceiver()
{
    // A window that forgot to unregister must not be called after it is gone.
    for (const QString& word : {PartHandOff::JobForm, PartHandOff::JobCust, PartHandOff::CustmJob})
        PartHandOff::unregisterReceiver(word, this);
}

KitNumberReceiver::~KitNumberReceiver()
{
    PartHandOff::unregisterKitReceiver(this);
}

namespace PartHandOff {
namespace {
QHash<QString, PickedPartReceiver*>& receivers()
{
    static QHash<QString, PickedPartReceiver*> map;
    return map;
}
KitNumberReceiver*& kitSlot()
{
    static KitNumberReceiver* slot = nullptr;
    return slot;
}
} // namespace

void registerReceiver(const QString& sourceWord, PickedPartReceiver* receiver)
{
    receivers().insert(sourceWord, receiver);
}

void unregisterReceiver(const QString& sourceWord, PickedPartReceiver* receiver)
{
    auto it = receivers().find(sourceWord);
    if (it != receivers().end() && it.value() == receiver)
        receivers().erase(it);
}

PickedPartReceiver* receiver(const QString& sourceWord)
{
    return receivers().value(sourceWord, nullptr);
}

CustomJobReceiver* customJobReceiver()
{
    return dynamic_cast<CustomJobReceiver*>(receiver(JobCust));
}

void registerKitReceiver(KitNumberReceiver* receiver)
{
    kitSlot() = receiver;
}

void unregisterKitReceiver(KitNumberReceiver* receiver)
{
    if (kitSlot() == receiver)
        kitSlot() = nullptr;
}

KitNumberReceiver* kitReceiver()
{
    return kitSlot();
}

bool handOver(const QString& sourceWord)
{
    PickedPartReceiver* target = receiver(sourceWord);
    if (!target)
        return false;
    // The last row is never filled by a pick: a full grid and one whose only free row is the
    // last both answer the row count.
    if (target->FindEndOfList() < target->RowCount()) {
        target->AddItem2CustomList();
        return true;
    }
    platform::msgBox(QStringLiteral("Can not add additional parts to this proposal"), platform::Buttons::Ok,
                     platform::Icon::Information);
    return false;
}

} // namespace PartHandOff
