#pragma once

// What other windows ask of the operation window frmServOp.
class ServOpLink
{
public:
    virtual ~ServOpLink() = default;
    // Add-a-job mode: Return and Review Proposal lead back to the review, which then saves.
    virtual void CalledByObjectViewer() = 0;
    // A job has been handled: Review Proposal may be pressed.
    virtual void EnableReview() = 0;
};
