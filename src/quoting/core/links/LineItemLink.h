#pragma once
#include <QString>

// What the job windows ask of the dealer line-item picker frmLineItem.
class LineItemLink
{
public:
    virtual ~LineItemLink() = default;
    // Quote mode: "Add to Order" hands the chosen item to the window named by the source word.
    virtual void ShowDlrLineQuoteMode(const QString& sourceWord) = 0;
};
