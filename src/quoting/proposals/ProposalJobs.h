#pragma once
#include <QString>

#include <memory>

class ServiceJob;

// One job of one proposal, as a window holds it from its opening. The job object itself is the
// identity: it keeps it while the review moves it into another slot, and loses it when it leaves
// the proposal (given up, deleted) or another proposal is begun (Xwdeclr::ProposalIdentity).
class JobHandle
{
public:
    JobHandle() = default;
    // The current job (Xwdeclr::CurrentJobIndex) of the proposal being built.
    static JobHandle current();
    // The proposal being built, no job of it yet.
    static JobHandle proposal();

    // Whether the proposal it was taken in is still the one being built.
    bool proposalLive() const;
    // The job while it is part of the proposal being built, else nullptr.
    ServiceJob* job() const;
    // Its slot now; -1 once it is gone.
    int slot() const;

private:
    quint64 m_proposal = 0;
    std::weak_ptr<ServiceJob> m_job;
};

// The jobs of the proposal being built live in Xwdeclr::ProposalJobs: slots 0 to size - 2 are the
// proposal's, the last slot is a spare that is never counted, saved or shown. A slot whose
// JobCode is empty is free. A slot without a job object gets an empty one when it is touched.
namespace Xwdeclr {

// The job in a slot (created empty when the slot has none). Throws std::out_of_range for a slot
// the array does not have.
ServiceJob& ProposalJob(int slot);
// The job being edited (Xwdeclr::CurrentJobIndex).
ServiceJob& CurrentJob();
// The number of the proposal's slots: the array's upper bound.
int ProposalSlots();

} // namespace Xwdeclr

namespace XwSupprt {

// A new proposal: one free job slot and the spare.
void NewProposalJobs();

// Makes the job of a job text current: its first seven characters are the job code. A slot with
// that code is taken as it is; else the first free slot gets the code and the description; else
// the array grows by one and the former spare holds the new job.
void SelectProposalJob(const QString& jobText, const QString& jobDescription);

// A job window left with a procedure total of 0 gives its job up, from whichever slot it stands
// in: the first slot is freed (a new empty job takes it, so nothing of the old one is counted);
// from any other slot the job is removed and the jobs behind it move up. A job already gone is
// left alone.
void GiveUpJob(const JobHandle& job);
void GiveUpCurrentJob();

// Sums over the proposal's jobs.
double TotalServiceHours();
double TotalEnviroCharges();
double TotalTireMounting();
double TotalMiscSupplies();
// Hours at the zone's labour rate (not the job's own rate), plus tire mounting.
double TotalLaborCharges();
double TotalPartsCost();

} // namespace XwSupprt
