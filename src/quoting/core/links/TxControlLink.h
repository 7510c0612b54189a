#pragma once

// What the budget pricing window asks of the agreement editor frmTxControl: the two agreements
// of the saved budget, built and shown for editing.
class TxControlLink
{
public:
    virtual ~TxControlLink() = default;
    // The balanced budget plan with the units serviced.
    virtual void LoadPMBudgetAgreement() = 0;
    // The agreement with the price of one service of each level per unit.
    virtual void LoadPMAgreement() = 0;
};
