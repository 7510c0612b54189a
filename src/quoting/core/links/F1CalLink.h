#pragma once

// What other windows ask of the proposal calendar frmF1Cal.
class F1CalLink
{
public:
    virtual ~F1CalLink() = default;
    // True: only open proposals are marked.
    virtual void setOpenStatus(bool open) = 0;
    // Draws the month again with its markers and lists the selected day again.
    virtual void RefreshCalendarDisplay() = 0;
};
