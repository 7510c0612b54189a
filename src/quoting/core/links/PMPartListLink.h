#pragma once
#include <QString>

// What the budget window tells the blank PM parts form frmPMPartList before showing it.
class PMPartListLink
{
public:
    virtual ~PMPartListLink() = default;
    // The heading the form prints for the truck it is meant for.
    virtual void setWhatFor(const QString& text) = 0;
};
