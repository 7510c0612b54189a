/*
 * Guards writes to the held job. A write that finds the job gone, or its proposal no longer live,
 * shows GoneText, closes the window and leaves the caller nothing to write into.
 */
#include "HeldJob.h"

#include "XwChildWindow.h"
#include "platform/MessageBoxes.h"

const QString HeldJob::GoneText = QStringLiteral("This job is no longer part of the proposal being built. Nothing was saved.");

void HeldJob::tellGone(XwChildWindow& window)
{
    platform::msgBox(GoneText, platform::Buttons::Ok, platform::Icon::Information);
    window.closeWindow();
}

ServiceJob* HeldJob::write()
{
    ServiceJob* job = m_handle.job();
    if (!job)
        tellGone(*m_window);
    return job;
}

bool HeldJob::proposalForWrite()
{
    if (m_handle.proposalLive())
        return true;
    tellGone(*m_window);
    return false;
}
