#pragma once

// What other windows ask of the proposal review frmObjViewr.
class ObjViewrLink
{
public:
    virtual ~ObjViewrLink() = default;
    // Review only: no job can be added, and deleting a job closes the review.
    virtual void CalledByServOpForm() = 0;
    // Shows and enables "&Save / Print", or hides it.
    virtual void SetSaveVisible(bool visible) = 0;
};
