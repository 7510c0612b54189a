#pragma once

// What the operation window asks of the custom and special job window frmJobCust.
class JobCustLink
{
public:
    virtual ~JobCustLink() = default;
    // Lists the dealer's custom jobs; the job is made when one is chosen there.
    virtual void ShowCustomJobList() = 0;
    // Makes the current kit job and opens the kit lookup for it.
    virtual void ProposeVKTjob() = 0;
};
