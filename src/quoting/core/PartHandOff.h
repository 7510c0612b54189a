#pragma once
#include <QString>

// The picked-part hand-off: a lookup fills Xwdeclr::PickedPart, then hands it to the job window
// named by its source word ("JobForm", "JobCust", "CustmJob"). Job windows register themselves
// while open, so a lookup does not need to know, or link, the window it feeds.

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

void registerKitReceiver(KitNumberReceiver* receiver);
void unregisterKitReceiver(KitNumberReceiver* receiver);
KitNumberReceiver* kitReceiver();

// Hands Xwdeclr::PickedPart to the window named by the word (words compare exactly). A full grid
// gives "Can not add additional parts to this proposal"; a word without a receiver adds and shows
// nothing. True when the part was written.
bool handOver(const QString& sourceWord);

} // namespace PartHandOff
