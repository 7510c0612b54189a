#pragma once
#include <QString>

// The picked-part hand-off: a lookup fills Xwdeclr::PickedPart, then hands it to the job window
// named by its source word ("JobForm", "JobCust", "CustmJob"). Job windows register themselves
// while open, so a lookup does not need to know, or link, the window it feeds. A lookup holds the
// registration its word named when it was opened: once that window is gone, a later window under
// the same word (another job's) gets nothing from it.

// A job window's parts grid, as the lookups see it.
class PickedPartReceiver
{
public:
    virtual ~PickedPartReceiver();
    // First row (from 1) whose description cell is empty, else the row count; it becomes the
    // grid's current row.
    virtual int FindEndOfList() = 0;
    virtual int RowCount() const = 0;
    // Writes Xwdeclr::PickedPart into the row FindEndOfList gives.
    virtual void AddItem2CustomList() = 0;
    // Recalculates the grid's totals (the line-item picker asks for it after a pick).
    virtual void Recalculate() {}
};

// The custom and special job window, as the tire, fork and chain lookups see it.
class CustomJobReceiver : public PickedPartReceiver
{
public:
    virtual void SetJobOp(const QString& caption) = 0; // lblJobOp
    virtual void DisableLaborEntries() = 0;
    virtual void ReloadCustPartsData() = 0;
};

// The PM job editor's kit-number receiver (the kit lookup's "frmPMjob" branch).
class KitNumberReceiver
{
public:
    virtual ~KitNumberReceiver();
    virtual void AddVKTNumber(const QString& kitNumber) = 0;
};

namespace PartHandOff {

inline const QString JobForm = QStringLiteral("JobForm");
inline const QString JobCust = QStringLiteral("JobCust");
inline const QString CustmJob = QStringLiteral("CustmJob");
inline const QString PMJob = QStringLiteral("frmPMjob");

// A receiver registers under its word while open; unregistering someone else's entry does nothing.
void registerReceiver(const QString& sourceWord, PickedPartReceiver* receiver);
void unregisterReceiver(const QString& sourceWord, PickedPartReceiver* receiver);
PickedPartReceiver* receiver(const QString& sourceWord);
CustomJobReceiver* customJobReceiver(); // the one under "JobCust", when it is a custom job window

// The window a word names at the moment a lookup is opened for it.
struct Target
{
    QString word;
    quint64 registration = 0; // 0: no window answered the word then
};
Target target(const QString& sourceWord);
// The held target, taken again when the picking window's word was changed since (set by name).
const Target& follow(Target& held, const QString& sourceWord);
// That window while it is still registered under its word, else nullptr.
PickedPartReceiver* receiver(const Target& target);
CustomJobReceiver* customJobReceiver(const Target& target);

void registerKitReceiver(KitNumberReceiver* receiver);
void unregisterKitReceiver(KitNumberReceiver* receiver);
KitNumberReceiver* kitReceiver();

enum class Outcome {
    Added,
    Full, // the window says "Can not add additional parts to this proposal"
    NoWindow, // no window answered the word when the lookup was opened: nothing is said
    WindowGone, // the window it was opened for has closed since
};
// Hands Xwdeclr::PickedPart to the target's window: written into its first free row unless only
// the last row is free. Nothing here speaks: the lookup tells the clerk what the outcome means.
Outcome handOver(const Target& target);

} // namespace PartHandOff
