#pragma once

// What other windows ask of the proposal review frmObjViewr.
class ObjViewrLink
{
public:
    virtual ~ObjViewrLink() = default;
    // Opened from the operation window while the proposal is still being built.
    virtual void CalledByServOpForm() = 0;
    // "&Save / Print": shown it can be pressed; hidden while the proposal is only reviewed.
    virtual void showSave(bool shown) = 0;
};
