#pragma once
#include <QString>

class ServiceJob;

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

// A job window left with a procedure total of 0 gives its job up: the first job's slot is freed;
// the last job (as right after it was appended) is removed, its slot becoming the spare; a job in
// between stays.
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
