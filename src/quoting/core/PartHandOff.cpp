#include "PartHandOff.h"

#include <QHash>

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
struct Registration
{
    PickedPartReceiver* receiver = nullptr;
    quint64 number = 0;
};
QHash<QString, Registration>& receivers()
{
    static QHash<QString, Registration> map;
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
    static quint64 registrations = 0;
    auto it = receivers().find(sourceWord);
    // Registering again (a window loaded once more) keeps the lookups opened for it.
    if (it != receivers().end() && it->receiver == receiver)
        return;
    receivers().insert(sourceWord, {receiver, ++registrations});
}

void unregisterReceiver(const QString& sourceWord, PickedPartReceiver* receiver)
{
    auto it = receivers().find(sourceWord);
    if (it != receivers().end() && it->receiver == receiver)
        receivers().erase(it);
}

PickedPartReceiver* receiver(const QString& sourceWord)
{
    return receivers().value(sourceWord).receiver;
}

Target target(const QString& sourceWord)
{
    return {sourceWord, receivers().value(sourceWord).number};
}

const Target& follow(Target& held, const QString& sourceWord)
{
    if (held.word != sourceWord)
        held = target(sourceWord);
    return held;
}

PickedPartReceiver* receiver(const Target& target)
{
    const Registration now = receivers().value(target.word);
    return target.registration != 0 && now.number == target.registration ? now.receiver : nullptr;
}

CustomJobReceiver* customJobReceiver(const Target& target)
{
    return dynamic_cast<CustomJobReceiver*>(receiver(target));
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

Outcome handOver(const Target& target)
{
    if (target.registration == 0)
        return Outcome::NoWindow;
    PickedPartReceiver* window = receiver(target);
    if (!window)
        return Outcome::WindowGone;
    // The last row is never filled by a pick: a full grid and one whose only free row is the
    // last both answer the row count.
    if (window->FindEndOfList() < window->RowCount()) {
        window->AddItem2CustomList();
        return Outcome::Added;
    }
    return Outcome::Full;
}

} // namespace PartHandOff
