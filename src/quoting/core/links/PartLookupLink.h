#pragma once
#include <QString>

// What a window tells a part lookup it opens (frmOEMparts, frmVKT, frmReman, frmNbrSearch): its
// source word, which names the window a pick is handed to (PartHandOff).
class PartLookupLink
{
public:
    virtual ~PartLookupLink() = default;
    virtual void setSourceForm(const QString& word) = 0;
};
