// The program-wide state: its variables, the proposal reset and the kit Encoder.
#include "XwdeclrState.h"

#include "db/Connection.h"
#include "Encoder.h"

#include <memory>

namespace Xwdeclr {

// This goes through db::programConnection on each call instead of keeping a QSqlDatabase of its
// own, so every caller gets the connection the db layer holds at that moment.
QSqlDatabase DbConnection()
{
    return db::programConnection();
}

QString ConnectString;
QString DsnName;
bool UserIsAdmin = false;
QString DataVersion;
qint16 CurrentRepID = 0;

// The references below are bound once to the members of this object. resetProposal assigns a new
// ProposalState to it rather than replacing the object, so they stay on the live values.
ProposalState Proposal;
QString& AccountNumber = Proposal.AccountNumber;
QString& CustomerName = Proposal.CustomerName;
QString& CustomerAddress = Proposal.CustomerAddress;
QString& ContactName = Proposal.ContactName;
QString& AddressChoice = Proposal.AddressChoice;
QString& TruckSerial = Proposal.TruckSerial;
QString& TruckModelNo = Proposal.TruckModelNo;
QString& ProposalBrand = Proposal.ProposalBrand;
QString& ProposalModel = Proposal.ProposalModel;
QString& BrandCode = Proposal.BrandCode;
QString& ModelCode = Proposal.ModelCode;
QString& QuoteHeading = Proposal.QuoteHeading;
QString& JobAreaTitle = Proposal.JobAreaTitle;
QString& CurrentJobCode = Proposal.CurrentJobCode;
QString& CurrentQuoteNumber = Proposal.CurrentQuoteNumber;
QString& VktBrandCode = Proposal.VktBrandCode;
qint32& CurrentQuoteKey = Proposal.CurrentQuoteKey;
double& TravelCharge = Proposal.TravelCharge;
double& TransportCharge = Proposal.TransportCharge;
double& PriceFactor = Proposal.PriceFactor;

QString ContactID;
QString TruckFleetNo;
QStringList SelectedServiceOps;
std::vector<std::shared_ptr<ServiceJob>> ProposalJobs;
qint16 ProposalJobCount = 0;
qint16 CurrentJobIndex = 0;
// Only beginProposal changes this, by counting up, and the proposal reset goes through it. A
// window can compare the value it was opened with against the current one.
quint64 ProposalIdentity = 0;
qint16 ServiceZone = 0;
QString BackgroundText;

double ZoneLaborRate = 0;
double ZoneTravelRate = 0;
double ZoneTransportRate = 0;
double ZonePMRate = 0;
double MarkUpFactor = 0;

PickedPartRecord PickedPart;

std::vector<std::shared_ptr<TruckPM>> PMTrucks;
QDateTime PMJobCreationTime = NoPMJobTime;

void resetProposal()
{
    // After the assignment, BrandCode and ModelCode are two blanks, VktBrandCode three,
    // PriceFactor 1, and everything else empty or 0.
    Proposal = ProposalState();
    beginProposal();
}

void beginProposal()
{
    ++ProposalIdentity;
}

qint16 VktKeyStep = 0;

Encoder& KitEncoder()
{
    // This is a function-local static, built on the first call; C++ makes that first construction
    // thread-safe.
    static Encoder encoder;
    return encoder;
}

} // namespace Xwdeclr
