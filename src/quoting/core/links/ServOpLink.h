#pragma once

// What other windows ask of the choice of service operations frmServOp.
class ServOpLink
{
public:
    virtual ~ServOpLink() = default;
    // The review asks for one more job: the window works in add-a-job mode.
    virtual void CalledByObjectViewer() = 0;
};
