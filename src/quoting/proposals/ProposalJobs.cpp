/*
 * Keeps the current proposal's jobs in Xwdeclr::ProposalJobs, a vector of shared ServiceJob
 * pointers whose last element is a spare; ProposalSlots counts the used slots as the size minus
 * one. ProposalJob creates a slot's job on first use, SelectProposalJob finds or claims a slot for
 * a job code and sets CurrentJobIndex, and GiveUpJob removes a job. JobHandle holds a weak
 * reference to a job plus the proposal identity it was taken under. It therefore finds the job's
 * slot again after other jobs are removed, and finds nothing once the job or the proposal is gone.
 */
#include "ProposalJobs.h"

#include "ServiceJob.h"
#include "Xwdeclr.h"

#include <functional>
#include <stdexcept>

namespace Xwdeclr {

ServiceJob& ProposalJob(int slot)
{
    // Indexes outside the vector throw; the spare last element lies inside it and can be reached
    // here.
    if (slot < 0 || size_t(slot) >= ProposalJobs.size())
        throw std::out_of_range("Subscript out of range: job slot " + std::to_string(slot));
    auto& job = ProposalJobs[size_t(slot)];
    // An empty slot gets a new job on first access, so callers always receive a job.
    if (!job)
        job = std::make_shared<ServiceJob>();
    return *job;
}

ServiceJob& CurrentJob()
{
    return ProposalJob(CurrentJobIndex);
}

int ProposalSlots()
{
    // Example: a vector of 3 elements has 2 used slots, and an empty vector has 0, not -1.
    return std::max(0, int(ProposalJobs.size()) - 1);
}

} // namespace Xwdeclr

JobHandle JobHandle::current()
{
    JobHandle h = proposal();
    // No slot of that number: a handle to no job.
    if (Xwdeclr::CurrentJobIndex >= 0 && size_t(Xwdeclr::CurrentJobIndex) < Xwdeclr::ProposalJobs.size()) {
        // Creates the job first, so the handle never takes an empty pointer.
        Xwdeclr::ProposalJob(Xwdeclr::CurrentJobIndex);
        h.m_job = Xwdeclr::ProposalJobs[size_t(Xwdeclr::CurrentJobIndex)];
    }
    return h;
}

JobHandle JobHandle::proposal()
{
    JobHandle h;
    h.m_proposal = Xwdeclr::ProposalIdentity;
    return h;
}

bool JobHandle::proposalLive() const
{
    return m_proposal == Xwdeclr::ProposalIdentity;
}

int JobHandle::slot() const
{
    const std::shared_ptr<ServiceJob> held = m_job.lock();
    if (!held || !proposalLive())
        return -1;
    // Only the used slots are searched, so a job in the spare last element gives -1.
    for (int slot = 0; slot < Xwdeclr::ProposalSlots(); ++slot)
        if (Xwdeclr::ProposalJobs[size_t(slot)] == held)
            return slot;
    return -1;
}

ServiceJob* JobHandle::job() const
{
    const int at = slot();
    return at < 0 ? nullptr : Xwdeclr::ProposalJobs[size_t(at)].get();
}

namespace XwSupprt {

using namespace Xwdeclr;

void NewProposalJobs()
{
    // Two elements: one used slot and the spare.
    ProposalJobs.assign(2, nullptr);
}

void SelectProposalJob(const QString& jobText, const QString& jobDescription)
{
    if (ProposalJobs.empty())
        NewProposalJobs();
    CurrentJobCode = jobText.left(7);
    const int used = ProposalSlots();
    ProposalJobCount = qint16(used - 1);
    // Used slots are tried in order: a slot already holding this code is selected, otherwise the
    // first slot with no code is claimed for it.
    for (int slot = 0; slot < used; ++slot) {
        ServiceJob& job = ProposalJob(slot);
        if (job.JobCode == CurrentJobCode) {
            CurrentJobIndex = qint16(slot);
            return;
        }
        if (job.JobCode.isEmpty()) {
            job.JobCode = CurrentJobCode;
            job.JobDesc = jobDescription;
            CurrentJobIndex = qint16(slot);
            return;
        }
    }
    // No slot matched or was free, so the vector grows by one: the former spare becomes the new
    // job's slot and the new element is the spare. Example: size 2 with slot 0 taken becomes size
    // 3, with CurrentJobIndex 1.
    ProposalJobs.push_back(nullptr);
    ProposalJobCount = qint16(ProposalSlots());
    CurrentJobIndex = qint16(ProposalSlots() - 1);
    ServiceJob& job = CurrentJob();
    job.JobCode = CurrentJobCode;
    job.JobDesc = jobDescription;
}

void GiveUpJob(const JobHandle& job)
{
    const int slot = job.slot();
    if (slot < 0)
        return;
    if (slot == 0) {
        // A new empty job: the given-up one's charges must not stay in the totals.
        ProposalJobs[0] = std::make_shared<ServiceJob>();
        ProposalJobCount = 1;
        return;
    }
    // Example: with slots 0 to 2 and the spare, giving up slot 1 leaves the jobs of slots 0 and 2
    // (now slot 1), followed by the spare.
    ProposalJobs.erase(ProposalJobs.begin() + slot);
    // The element now last is emptied, so the spare holds no job.
    ProposalJobs.back() = nullptr;
    ProposalJobCount = qint16(ProposalSlots());
    // Keeps the current index on the same job when an earlier slot went away.
    if (CurrentJobIndex > slot)
        --CurrentJobIndex;
}

void GiveUpCurrentJob()
{
    GiveUpJob(JobHandle::current());
}

static double sum(const std::function<double(const ServiceJob&)>& term)
{
    double total = 0;
    // ProposalJob fills an empty used slot with a new job, so each term sees a job.
    for (int slot = 0; slot < ProposalSlots(); ++slot)
        total += term(ProposalJob(slot));
    return total;
}

double TotalServiceHours()
{
    return sum([](const ServiceJob& j) { return j.ServTime; });
}

double TotalEnviroCharges()
{
    return sum([](const ServiceJob& j) { return j.EnviroCharge; });
}

double TotalTireMounting()
{
    return sum([](const ServiceJob& j) { return j.TireMount; });
}

double TotalMiscSupplies()
{
    return sum([](const ServiceJob& j) { return j.MiscSupply; });
}

double TotalLaborCharges()
{
    // Example: 2.5 hours at a zone rate of 80, plus 15 for tire mounting, adds 215.
    return sum([](const ServiceJob& j) { return j.ServTime * ZoneLaborRate + j.TireMount; });
}

double TotalPartsCost()
{
    return sum([](const ServiceJob& j) { return j.ReCpartsCost() + j.AdDpartsCost() + j.MisCpartsCost(); });
}

} // namespace XwSupprt
