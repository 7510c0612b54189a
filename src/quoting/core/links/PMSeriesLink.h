#pragma once
#include <QString>

namespace db {
class RecordSet;
}

// What other windows ask of the PM series code selector frmPMSeries before they show it modally.
class PMSeriesLink
{
public:
    virtual ~PMSeriesLink() = default;
    // For the truck window: on E&XIT the code shown goes into the truck window's series label.
    virtual void CalledByTruckDataForm(const QString& brandName, const QString& model) = 0;
    // For the budget chain: on E&XIT a chosen code is stored on this truck record and saved; the
    // record (kept by the caller) then carries the new row version.
    virtual void CalledByBudgetPMscan(db::RecordSet* truck) = 0;
};
