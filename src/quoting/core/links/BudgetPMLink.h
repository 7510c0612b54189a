#pragma once

// What other windows ask of the budget PM window frmBudgetPM.
class BudgetPMLink
{
public:
    virtual ~BudgetPMLink() = default;
    // Picks the current truck again shortly, so that its job is read anew.
    virtual void TripTruckTimer() = 0;
};
