/*
 * Holds a lookup's grip on the current job and on the custom job window behind it, and counts that
 * job's miscellaneous quantity.
 */
#include "SpecialJob.h"

#include "ServiceJob.h"

void SpecialJob::open(const QString& caption)
{
    m_job.takeCurrent();
    m_window = PartHandOff::target(PartHandOff::JobCust);
    // The caption is passed on only while a custom job window is open and the caption is not
    // empty.
    if (CustomJobReceiver* w = window(); w && !caption.isEmpty())
        w->SetJobOp(caption);
}

CustomJobReceiver* SpecialJob::window() const
{
    return PartHandOff::customJobReceiver(m_window);
}

int SpecialJob::count() const
{
    const ServiceJob* job = read();
    return job ? job->MiscItemQtyCount() : 0;
}
