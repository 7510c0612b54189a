#pragma once

// What other windows ask of the proposal review frmObjViewr.
class ObjViewrLink
{
public:
    virtual ~ObjViewrLink() = default;
    // Opened from the operation window while the proposal is still being built.
    virtual void CalledByServOpForm() = 0;
};
