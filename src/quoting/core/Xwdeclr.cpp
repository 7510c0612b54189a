#include "Xwdeclr.h"

#include "db/Connection.h"

namespace Xwdeclr {

QSqlDatabase DbConnection()
{
    return db::programConnection();
}

QString ConnectString;
QString DsnName;
bool UserIsAdmin = false;
QString DataVersion;
qint16 CurrentRepID = 0;

QString AccountNumber;
QString CustomerName;
QString CustomerAddress;
QString ContactName;
QString ContactID;
QString AddressChoice;
QString TruckSerial;
QString TruckModelNo;
QString TruckFleetNo;
QString ProposalBrand;
QString ProposalModel;
QString BrandCode;
QString ModelCode;
QString QuoteHeading;
QString JobAreaTitle;
QStringList SelectedServiceOps;
std::vector<std::shared_ptr<ServiceJob>> ProposalJobs;
qint16 ProposalJobCount = 0;
qint16 CurrentJobIndex = 0;
QString CurrentJobCode;
qint32 CurrentQuoteKey = 0;
QString CurrentQuoteNumber;
qint16 ServiceZone = 0;
float TravelCharge = 0;
float TransportCharge = 0;
QString BackgroundText;

float ZoneLaborRate = 0;
float ZoneTravelRate = 0;
float ZoneTransportRate = 0;
float ZonePMRate = 0;
float MarkUpFactor = 0;
float PriceFactor = 0;

PickedPartRecord PickedPart;
QString VktBrandCode;

std::vector<std::shared_ptr<TruckPM>> PMTrucks;
static QDateTime noTime()
{
    return QDateTime(QDate(1900, 1, 1), QTime(0, 0));
}
QDateTime PMJobCreationTime = noTime();

void resetQuoteGroup()
{
    AccountNumber.clear();
    CustomerName.clear();
    CustomerAddress.clear();
    ContactName.clear();
    AddressChoice.clear();
    TruckSerial.clear();
    TruckModelNo.clear();
    ProposalBrand.clear();
    ProposalModel.clear();
    BrandCode.clear();
    ModelCode.clear();
    QuoteHeading.clear();
    JobAreaTitle.clear();
    CurrentJobCode.clear();
    CurrentQuoteKey = 0;
    CurrentQuoteNumber.clear();
    TravelCharge = 0;
    TransportCharge = 0;
    BackgroundText.clear();
    VktBrandCode.clear();
    PriceFactor = 1;
}

void reset()
{
    resetQuoteGroup();
    ConnectString.clear();
    DsnName.clear();
    UserIsAdmin = false;
    DataVersion.clear();
    CurrentRepID = 0;
    ContactID.clear();
    TruckFleetNo.clear();
    SelectedServiceOps.clear();
    ProposalJobs.clear();
    ProposalJobCount = 0;
    CurrentJobIndex = 0;
    ServiceZone = 0;
    ZoneLaborRate = ZoneTravelRate = ZoneTransportRate = ZonePMRate = 0;
    MarkUpFactor = 0;
    PriceFactor = 0;
    PickedPart = {};
    PMTrucks.clear();
    PMJobCreationTime = noTime();
}

} // namespace Xwdeclr
