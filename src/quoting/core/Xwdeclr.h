#pragma once
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class ServiceJob;
class TruckPM;

// The part picked in a lookup, handed to the job window that asked for it.
struct PickedPartRecord
{
    QString Mfr;
    QString PartNum;
    QString Descrip;
    float Qty = 0;
    float Price = 0;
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

// Proposal being built
extern QString AccountNumber;
extern QString CustomerName;
extern QString CustomerAddress;
extern QString ContactName;
extern QString ContactID;
extern QString AddressChoice;
extern QString TruckSerial;
extern QString TruckModelNo;
extern QString TruckFleetNo;
extern QString ProposalBrand;
extern QString ProposalModel;
extern QString BrandCode; // 2 characters
extern QString ModelCode; // 2 characters
extern QString QuoteHeading;
extern QString JobAreaTitle;
extern QStringList SelectedServiceOps;
extern std::vector<std::shared_ptr<ServiceJob>> ProposalJobs;
extern qint16 ProposalJobCount;
extern qint16 CurrentJobIndex;
extern QString CurrentJobCode;
extern qint32 CurrentQuoteKey;
extern QString CurrentQuoteNumber;
extern qint16 ServiceZone;
extern float TravelCharge;
extern float TransportCharge;
extern QString BackgroundText;

// Rates and price factors
extern float ZoneLaborRate;
extern float ZoneTravelRate;
extern float ZoneTransportRate;
extern float ZonePMRate;
extern float MarkUpFactor;
extern float PriceFactor;

// Lookup hand-off and kit catalogue
extern PickedPartRecord PickedPart;
extern QString VktBrandCode; // 3 characters

// Planned maintenance
extern std::vector<std::shared_ptr<TruckPM>> PMTrucks;
extern QDateTime PMJobCreationTime; // 1/1/1900: none yet

// Everything back to the values a new run starts with.
void reset();
// The proposal group cleared for a new proposal; rates and mark-up keep their values.
void resetQuoteGroup();

} // namespace Xwdeclr
