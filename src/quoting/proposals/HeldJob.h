#pragma once
#include "ProposalJobs.h"

#include <QString>

class ServiceJob;
class XwChildWindow;

// The job a window was opened for: a job window, the tire, fork and chain lookups, and (before it
// makes a job) the job list. Reading finds the job wherever it stands now; a write that finds it
// gone, or its proposal replaced, adds nothing anywhere: the clerk is told and the window closes.
class HeldJob
{
public:
    explicit HeldJob(XwChildWindow* window) : m_window(window) {}

    // The proposal being built, before the window has a job of it.
    void takeProposal() { m_handle = JobHandle::proposal(); }
    // The current job, as the window opens (or its custom job is chosen).
    void takeCurrent() { m_handle = JobHandle::current(); }

    const JobHandle& handle() const { return m_handle; }
    // The job, or nullptr once it is gone: for what the window shows.
    ServiceJob* read() const { return m_handle.job(); }
    // The job to write into; nullptr after the clerk was told and the window closed.
    ServiceJob* write();
    // For a write that makes a job of the proposal: whether its proposal is still the one being
    // built; false after the clerk was told and the window closed.
    bool proposalForWrite();

    static const QString GoneText;
    // Tells the clerk that the window's job is gone, then closes the window.
    static void tellGone(XwChildWindow& window);

private:
    XwChildWindow* m_window;
    JobHandle m_handle;
};
