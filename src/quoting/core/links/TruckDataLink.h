#pragma once

// What other windows ask of the truck window frmTruckData.
class TruckDataLink
{
public:
    virtual ~TruckDataLink() = default;
    // Shows the truck of Xwdeclr::TruckSerial.
    virtual void DisplayTruckData() = 0;
};
