#pragma once
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class Encoder;
class ServiceJob;
class TruckPM;

// The part picked in a lookup, handed to the job window that asked for it.
struct PickedPartRecord
{
    QString Mfr;
    QString PartNum;
    QString Descrip;
    double Qty = 0;
    double Price = 0;
};

// The quoting application's program-wide state: windows hand work on to each other through it.
// Nothing persists it; a run starts from reset().
namespace Xwdeclr {

inline const QString QuickProposalMarker = QStringLiteral("00000000");

// Run and installation
QSqlDatabase DbConnection(); // the program's one connection
extern QString ConnectString; // without the password: that is added only when opening
extern QString DsnName;
extern bool UserIsAdmin;
extern QString DataVersion;
extern qint16 CurrentRepID;

// The proposal being built: exactly what the proposal reset (XwSupprt::ResetQuoteGlobals) clears.
// The names below are the program's names for its members.
struct ProposalState
{
    QString AccountNumber;
    QString CustomerName;
    QString CustomerAddress;
    QString ContactName;
    QString AddressChoice;
    QString TruckSerial;
    QString TruckModelNo;
    QString ProposalBrand;
    QString ProposalModel;
    // Fixed-width codes: a reset leaves them blank-filled, not empty.
    QString BrandCode = QStringLiteral("  ");
    QString ModelCode = QStringLiteral("  ");
    QString QuoteHeading;
    QString JobAreaTitle;
    QString CurrentJobCode;
    QString CurrentQuoteNumber;
    QString VktBrandCode = QStringLiteral("   ");
    qint32 CurrentQuoteKey = 0;
    double TravelCharge = 0;
    double TransportCharge = 0;
    double PriceFactor = 1;
};
extern ProposalState Proposal;
extern QString& AccountNumber;
extern QString& CustomerName;
extern QString& CustomerAddress;
extern QString& ContactName;
extern QString& AddressChoice;
extern QString& TruckSerial;
extern QString& TruckModelNo;
extern QString& ProposalBrand;
extern QString& ProposalModel;
extern QString& BrandCode;
extern QString& ModelCode;
extern QString& QuoteHeading;
extern QString& JobAreaTitle;
extern QString& CurrentJobCode;
extern QString& CurrentQuoteNumber;
extern QString& VktBrandCode;
extern qint32& CurrentQuoteKey;
extern double& TravelCharge;
extern double& TransportCharge;
extern double& PriceFactor;
// The proposal reset: a new proposal or a recall starts from here.
void resetProposal();

// More of the proposal, which the proposal reset leaves alone
extern QString ContactID;
extern QString TruckFleetNo;
extern QStringList SelectedServiceOps;
extern std::vector<std::shared_ptr<ServiceJob>> ProposalJobs;
extern qint16 ProposalJobCount;
extern qint16 CurrentJobIndex;
// Tells the proposal being built from the one before: the reset, a recall and a re-print each
// begin another, so that a window opened for the one before writes nothing into it.
extern quint64 ProposalIdentity;
void beginProposal();
extern qint16 ServiceZone;
extern QString BackgroundText;

// Rates and price factors
extern double ZoneLaborRate;
extern double ZoneTravelRate;
extern double ZoneTransportRate;
extern double ZonePMRate;
extern double MarkUpFactor;

// Lookup hand-off and kit catalogue
extern PickedPartRecord PickedPart;
extern qint16 VktKeyStep;    // the kit tables' step found by the kit lookup; 0 when none fitted
// The one Encoder of the kit lookups, created on first use.
Encoder& KitEncoder();

// Planned maintenance
extern std::vector<std::shared_ptr<TruckPM>> PMTrucks;
extern QDateTime PMJobCreationTime; // NoPMJobTime: none yet
inline const QDateTime NoPMJobTime{QDate(1900, 1, 1), QTime(0, 0)};

} // namespace Xwdeclr
