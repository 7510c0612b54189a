#pragma once
#include "HeldJob.h"
#include "PartHandOff.h"

class CustomJobReceiver;
class ServiceJob;
class XwChildWindow;

// What the tire, fork and chain lookups hold from their opening: the job they extend and the
// custom job window that shows it behind them. Once the job is gone a write adds nothing (the
// clerk is told, the lookup closes); once that window is gone nothing else is told to reload.
class SpecialJob
{
public:
    explicit SpecialJob(XwChildWindow* lookup) : m_job(lookup) {}

    // As the lookup opens: the current job and the custom job window; that window's header then
    // reads the caption, when one is given.
    void open(const QString& caption);

    ServiceJob* read() const { return m_job.read(); }
    ServiceJob* write() { return m_job.write(); }
    // The custom job window opened with the lookup, while it is open.
    CustomJobReceiver* window() const;
    // The job's miscellaneous quantity, the lookups' count; 0 once the job is gone.
    int count() const;

private:
    HeldJob m_job;
    PartHandOff::Target m_window;
};
