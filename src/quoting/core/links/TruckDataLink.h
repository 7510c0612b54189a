#pragma once
#include <QString>

// What other windows ask of the truck window frmTruckData.
class TruckDataLink
{
public:
    virtual ~TruckDataLink() = default;
    // Shows the truck of Xwdeclr::TruckSerial.
    virtual void DisplayTruckData() = 0;
    // The series code window's choice, into the series label (lblSeriesCode).
    virtual void SetSeriesCode(const QString& code) = 0;
};
