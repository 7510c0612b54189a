#pragma once
#include <QString>

// What other windows ask of the printing window frmItemRpt, which prints the proposal of the
// program-wide state while it loads.
class ItemRptLink
{
public:
    virtual ~ItemRptLink() = default;
    // The documents the address window chose.
    virtual void SelectBoth() = 0;
    virtual void SelectPartList() = 0;
    virtual void SelectCoverLetter() = 0;
    // What stopped the printing at load, for the caller to show: number, a line break,
    // description, a line break, source, a line break. Empty when nothing did.
    virtual QString PrintFailure() const = 0;
};
