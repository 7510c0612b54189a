#pragma once

// What other windows ask of the proposal recall window frmQuoteSel.
class QuoteSelLink
{
public:
    virtual ~QuoteSelLink() = default;
    // Lists the expired proposals instead of the current ones.
    virtual void ShowExpiredProposals() = 0;
};
