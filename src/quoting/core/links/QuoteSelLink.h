#pragma once
#include <QString>

// What other windows ask of the proposal recall window frmQuoteSel.
class QuoteSelLink
{
public:
    virtual ~QuoteSelLink() = default;
    // Lists the expired proposals instead of the current ones.
    virtual void ShowExpiredProposals() = 0;
    // The proposal to show first, set before the window is shown.
    virtual void setRequestedQuote(const QString& number) = 0;
};
