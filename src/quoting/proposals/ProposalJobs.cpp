#include "ProposalJobs.h"

#include "ServiceJob.h"
#include "Xwdeclr.h"

#include <functional>
#include <stdexcept>

namespace Xwdeclr {

ServiceJob& ProposalJob(int slot)
{
    if (slot < 0 || size_t(slot) >= ProposalJobs.size())
        throw std::out_of_range("Subscript out of range: job slot " + std::to_string(slot));
    auto& job = ProposalJobs[size_t(slot)];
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
    return std::max(0, int(ProposalJobs.size()) - 1);
}

} // namespace Xwdeclr

namespace XwSupprt {

using namespace Xwdeclr;

void NewProposalJobs()
{
    ProposalJobs.assign(2, nullptr);
}

void SelectProposalJob(const QString& jobText, const QString& jobDescription)
{
    if (ProposalJobs.empty())
        NewProposalJobs();
    CurrentJobCode = jobText.left(7);
    const int used = ProposalSlots();
    ProposalJobCount = qint16(used - 1);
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
    ProposalJobs.push_back(nullptr);
    ProposalJobCount = qint16(ProposalSlots());
    CurrentJobIndex = qint16(ProposalSlots() - 1);
    ServiceJob& job = CurrentJob();
    job.JobCode = CurrentJobCode;
    job.JobDesc = jobDescription;
}

void GiveUpCurrentJob()
{
    if (CurrentJobIndex == 0) {
        ServiceJob& job = ProposalJob(0);
        job.JobCode.clear();
        job.JobDesc.clear();
        ProposalJobCount = 1;
    } else if (CurrentJobIndex == ProposalSlots() - 1) {
        ProposalJobs.pop_back();
        ProposalJobs.back() = nullptr;
        ProposalJobCount = qint16(ProposalSlots());
    }
}

static double sum(const std::function<double(const ServiceJob&)>& term)
{
    double total = 0;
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
    return sum([](const ServiceJob& j) { return j.ServTime * ZoneLaborRate + j.TireMount; });
}

double TotalPartsCost()
{
    return sum([](const ServiceJob& j) { return j.ReCpartsCost() + j.AdDpartsCost() + j.MisCpartsCost(); });
}

} // namespace XwSupprt
