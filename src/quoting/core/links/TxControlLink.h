#pragma once

// What the budget pricing window asks of the agreement editor frmTxControl.
class TxControlLink
{
public:
    virtual ~TxControlLink() = default;
    // The balanced budget agreement of the saved budget, shown in the editor.
    virtual void LoadPMBudgetAgreement() = 0;
    // The standard agreement, one price per unit and service level, shown in the editor.
    virtual void LoadPMAgreement() = 0;
};
