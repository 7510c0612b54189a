/*
 * Builds the field lists of the comma-delimited exchange files. Each Map function returns a new
 * clsArrayList whose item 0 is the source query, followed by one "column,width,type" layout per
 * field in line order. exchangeFiles ties each file name to its Map function in a static table,
 * and subTables sorts those files into groups. parseFieldLayout splits a layout string, fieldName
 * gives the alias that a dotted column has in a query's rows, and sourceQuery prepares item 0 for
 * the connected backend.
 */
#include "basAutoMappings.h"

#include "db/Connection.h"
#include "db/Schema.h"

#include <initializer_list>

namespace basAutoMappings {

namespace {

// Item 0 is the query, and layout k lands at item k+1, so the order of fields must follow the line
// order of the file.
clsArrayList build(const QString& query, std::initializer_list<const char*> fields)
{
    clsArrayList list;
    list.AddItem(query);
    for (const char* f : fields)
        list.AddItem(QString::fromLatin1(f));
    return list;
}

} // namespace

// The left join keeps customers without rate rows, whose rate fields come out Null, and gives one
// row per rate row otherwise. Rate columns are selected by name so that the layouts can name them
// without a table prefix.
clsArrayList MapCustomers()
{
    // Ties of a customer with several rate rows go by the rate key, so that two exports agree.
    return build(
        QStringLiteral("SELECT tblCustomer.*, tblRates.RateId, tblRates.CustNo, tblRates.RHRATE, tblRates.OTHRATE, "
                       "tblRates.TRAVELRATE, tblRates.ZONECOST, tblRates.MILEAGECOST, tblRates.TRANSPORTCOST, "
                       "tblRates.ENVRATE, tblRates.SHOPSERVICERATE")
            + QStringLiteral(" FROM tblCustomer LEFT JOIN tblRates ON tblCustomer.CustomerNo = tblRates.CustNo "
                             "Order by tblCustomer.CustomerNo, tblRates.RateId"),
        {"CustomerNo,9,A",        "CustomerName,30,A",      "CusAddr1,30,A",         "CusCity,20,A",
         "CusState,2,A",          "CusZipCode,10,A",        "CusPhone1,13,A",        "CusFAX1,13,A",
         "CusApplication,30,A",   "RHRATE,9,N",             "OTHRATE,9,N",           "TRAVELRATE,9,N",
         "ZONECOST,9,N",          "MILEAGECOST,9,N",        "TRANSPORTCOST,9,N",     "ENVRATE,9,N",
         "SHOPSERVICERATE,9,N",   "CusAddr2,50,A",          "CusCounty,30,A",        "ShiptoAddr1,50,A",
         "ShiptoAddr2,50,A",      "ShiptoCity,30,A",        "ShiptoCounty,30,A",     "ShiptoState,2,A",
         "Shiptozip,10,A",        "cusauthperson1,25,A",    "cusauthperson2,25,A",   "CusStartDate,10,D",
         "cusmarkup,6,N",         "cusservicediscount,6,N", "cuspartsdiscount,6,N",  "cuslastreviewdate,10,D",
         "cusxwidcode,10,N",      "cusmatrixstatus,2,A",    "cusservicecode,10,A",   "cusupsizets,10,A",
         "cusshoppercent,3,A",    "cuspartspercent,3,A",    "cusrtripmiles,5,A",     "cusrtriphours,5,A",
         "cuscostpermile,5,A",    "cusdealernumber,15,A",   "CusAddSource,6,A",      "CusMgmtUnit,6,A",
         "CusComments,255,A"});
}

// Selects every column, while the layouts name only the fields a line carries. Rows come in
// ContactID order.
clsArrayList MapContacts()
{
    return build(QStringLiteral("SELECT * from tblContacts order by ContactID"),
                 {"CustNo,9,A", "ContactLast,30,A", "ContactFirst,10,A", "ContactTitle,25,A", "ContactPhone,13,A",
                  "ContactPosition,25,A", "ContactFax,16,A", "ContactMobileNo,16,A"});
}

// A single field per line, with rows in DepartmentId order.
clsArrayList MapDepartments()
{
    return build(QStringLiteral("SELECT * from tblDepartments order by DepartmentId"), {"DepartmentName,50,A"});
}

// Rows come in DeptHourID order, and CustNo ties each row to a customer.
clsArrayList MapDeptHours()
{
    return build(QStringLiteral("SELECT * from tblDeptHours Order by DeptHourID"),
                 {"CustNo,9,A", "Dept,25,A", "Shifts,2,N", "Hours,3,N", "Days,1,N"});
}

// A single field per line, with rows in ApplicationID order.
clsArrayList MapApplications()
{
    return build(QStringLiteral("SELECT * from tblApplications order by ApplicationID"), {"ApplicationName,50,A"});
}

// Two fields per line, with rows in TechnicianID order.
clsArrayList MapTechnicians()
{
    return build(QStringLiteral("SELECT * from tblTechnicians order by TechnicianID"),
                 {"TechnicianName,30,A", "CustNo,9,A"});
}

// Every later field shifts if a layout here is inserted, removed or moved, because a line's fields
// are matched by position.
clsArrayList MapTrucks()
{
    // WarantyDesc is the column's own spelling.
    return build(QStringLiteral("Select * from tblTruck order by TruckID"),
                 {"SerialNumber,18,A",       "CustNo,9,A",               "ModelNo,20,A",
                  "DateAcquired,8,D",        "HourMeter,7,N",            "ModelYear,4,N",
                  "CapacityCode,7,N",        "PowerType,5,A",            "BrandId,2,A",
                  "CustomerSerialNo,9,A",    "EstOperatingHours,2,N",    "AcqCost,7,N",
                  "AcqType,20,A",            "Application,25,A",         "Department,25,A",
                  "WarrantyNo,8,A",          "WarantyDesc,35,A",         "WarrantyHours,8,A",
                  "WarrStartDate,8,D",       "LeaseExpirationDate,8,D",  "PreviousHourMeter,4,N",
                  "CumulativeHours,8,N",     "SeriesCode,4,A",           "PMSeriesCode,10,A",
                  "TruckClass,1,A",          "Voltage,8,A",              "Engine,16,A",
                  "EngineSerialNo,15,A",     "IgnitionType,8,A",         "FuelType,8,A",
                  "Transmission,10,A",       "TransmissionSerialNo,15,A", "ShiftCode,2,A",
                  "ControlType,2,A",         "LiftType,1,A",             "MastLiftHeight,8,A",
                  "MastPartNo,15,A",         "MastSerialNo,15,A",        "MastType,8,A",
                  "DriveTireMfg,15,A",       "DriveTireSize,20,A",       "DriveTireType,2,A",
                  "DriveTireMarking,5,B",    "SteerTireMfg,10,A",        "SteerTireSize,20,A",
                  "SteerTireType,2,A",       "SteerTireMarking,5,B",     "MainCylLeft,15,A",
                  "MainCylRight,15,A",       "FreeCylLift,15,A",         "TiltCyl,15,A",
                  "SteerCyl,15,A",           "AttachmentCode,8,A",       "SideShift,5,B",
                  "MainChain,15,A",          "LiftChain,15,A",           "UsageHours,15,N",
                  "PMServiceIntervalA,15,N", "PMServiceIntervalB,15,N",  "PMServiceIntervalD,15,N",
                  "PMKey,8,A",               "ExtParkingBrake,5,B",      "PMStartingDate,10,D",
                  "StartingHours,10,N",      "Basic,10,N",               "BasicPlus,10,N",
                  "Comprehensive,10,N",      "BasicAlt,10,N",            "BasicPlusAlt,10,N",
                  "ComprehensiveAlt,10,N"});
}

// SerialNumber ties each attachment to a truck, and rows come in AttachmentID order.
clsArrayList MapAttachments()
{
    return build(QStringLiteral("SELECT * from tblAttachment order by AttachmentID"),
                 {"AttachDesc,20,A", "AttachBrandId,2,A", "AttachSerialNo,18,A", "AttachmentType,4,A",
                  "SerialNumber,18,A", "CustSerialNo,9,A"});
}

// Two fields per line, with rows in WarrantyID order.
clsArrayList MapWarranties()
{
    return build(QStringLiteral("SELECT * from tblWarranty order by WarrantyID"), {"WarrantyCode,10,A", "Warranty,50,A"});
}

// The inner join leaves out work orders without a summary row. Columns present in both tables are
// given aliases such as worec1_WOId, so the layout "worec1.WONbr" finds its field through
// fieldName. The braced names are quoted per backend by sourceQuery.
clsArrayList MapWorkOrders()
{
    // Fields named after their table are aliased through fieldName().
    return build(
        QStringLiteral(
            "SELECT worec1.WOId as worec1_WOId, worec1.WONbr as worec1_WONbr, worec1.Status, worec1.JobType, "
            "worec1.JobCode, worec1.{Desc}, worec1.CurMeter, worec1.Comments, worec1.WODate, worec1.WODateO, "
            "worec1.CustNo, worec1.CustUNo, worec1.SerialNo, worec1.tech, worec1.mchnge, worec1.wokey, worec1.unid, "
            "worec1.AcqCost, summary.SummaryID, summary.WOId as summary_WOId, summary.WoNbr as summary_WoNbr, "
            "summary.truckmodel, summary.Serial, summary.Labor, summary.Travel, summary.Transport, "
            "summary.Environment, summary.Misc, summary.PM, summary.Abuse, summary.Parts, summary.Tax, "
            "summary.Total, summary.{CUSTU#}, summary.SHOPSERVICE, summary.wokey "
            "FROM worec1 INNER JOIN summary ON worec1.WOId = summary.WOId "
            "ORDER BY worec1.WOId, summary.SummaryID"),
        {"worec1.WONbr,11,A", "Status,6,A",  "JobType,2,A",      "JobCode,20,A",  "desc,25,A",   "CurMeter,25,N",
         "mchnge,1,A",        "Comments,80,A", "WODate,8,D",     "WODateO,8,D",   "CustNo,9,A",  "CustUNo,9,A",
         "SerialNo,18,A",     "truckmodel,20,A", "tech,10,A",    "Labor,9,N",     "Travel,9,N",  "Transport,9,N",
         "Environment,9,N",   "Misc,9,N",    "PM,9,N",           "Abuse,9,N",     "Parts,9,N",   "SHOPSERVICE,9,N",
         "Tax,9,N",           "Total,9,N",   "unid,10,N"});
}

// WONbr_Match and UNID are the names kWONbrMatch and kUnid, which stand for no column of the
// query, rather than fields read from labor rows.
clsArrayList MapLabor()
{
    return build(QStringLiteral("Select * from labor order by laborID"),
                 {"WONbr_Match,11,A", "RHRate,9,N",      "Reghours,9,N",    "RHExt,9,N",      "OTHRate,9,N",
                  "OTHours,9,N",      "OTHExt,9,N",      "TravelRate,9,N",  "TravelHours,9,N", "TravelExt,9,N",
                  "ZoneCost,9,N",     "ZoneExt,9,N",     "MileageCost,9,N", "Miles,9,N",      "MileageExt,9,N",
                  "TransportCost,9,N", "TransportExt,9,N", "EnvRate,9,N",   "EnvExt,9,N",     "shoprate,9,N",
                  "shopext,9,N",      "UNID,10,A",       "custno,9,A",      "dclosed,9,N"});
}

// This list also opens with WONbr_Match and carries UNID, the same non-column names as the labor
// list.
clsArrayList MapWOParts()
{
    return build(QStringLiteral("SELECT * from parts order by WOPartId"),
                 {"WONbr_Match,11,A", "PartNbr,20,A", "Component,2,A", "PartInfo,20,A", "Qty,9,N", "Price,9,N",
                  "ExtCost,9,N", "UNID,10,A", "custno,9,A", "dclosed,8,D"});
}

// Two fields per line, with rows in JobCodeId order.
clsArrayList MapJobCodes()
{
    return build(QStringLiteral("SELECT * from JobCode order by JobCodeId"), {"JobCode,20,A", "Description,50,A"});
}

const std::vector<ExchangeFile>& exchangeFiles()
{
    // A static local, built on first use and returned by reference. Each entry holds a function
    // pointer, so every call to map builds a fresh list.
    static const std::vector<ExchangeFile> files = {
        {QStringLiteral("Cust.txt"), MapCustomers},     {QStringLiteral("Contact.txt"), MapContacts},
        {QStringLiteral("Deptment.txt"), MapDepartments}, {QStringLiteral("Dept.txt"), MapDeptHours},
        {QStringLiteral("App.txt"), MapApplications},   {QStringLiteral("Tech.txt"), MapTechnicians},
        {QStringLiteral("Truck.txt"), MapTrucks},       {QStringLiteral("Att.txt"), MapAttachments},
        {QStringLiteral("Warr.txt"), MapWarranties},    {QStringLiteral("WO.txt"), MapWorkOrders},
        {QStringLiteral("WORate.txt"), MapLabor},       {QStringLiteral("WOparts.txt"), MapWOParts},
        {QStringLiteral("JobCode.txt"), MapJobCodes},
    };
    return files;
}

const ExchangeFile* exchangeFile(const QString& fileName)
{
    // Returns a pointer into the static table, which stays valid while the program runs.
    return db::findByName(exchangeFiles(), fileName, &ExchangeFile::fileName);
}

const std::vector<SubTable>& subTables()
{
    // Files appear under display names: "Department" is Deptment.txt and "DeptHours" is Dept.txt.
    // Each file name must match an entry of exchangeFiles.
    static const std::vector<SubTable> entries = {
        {0, QStringLiteral("Contact"), QStringLiteral("Contact.txt")},
        {0, QStringLiteral("Department"), QStringLiteral("Deptment.txt")},
        {0, QStringLiteral("Applications"), QStringLiteral("App.txt")},
        {0, QStringLiteral("Technicians"), QStringLiteral("Tech.txt")},
        {0, QStringLiteral("DeptHours"), QStringLiteral("Dept.txt")},
        {1, QStringLiteral("Attachment"), QStringLiteral("Att.txt")},
        {1, QStringLiteral("Warranty"), QStringLiteral("Warr.txt")},
        {2, QStringLiteral("WO parts"), QStringLiteral("WOparts.txt")},
        {2, QStringLiteral("Job Code"), QStringLiteral("JobCode.txt")},
    };
    return entries;
}

// For "CusState,2,A" the column is "CusState", the width "2" and the type 'A'. For "abc" the
// column is "abc", the width is empty and the type is 'c'. For "X,9" the width is "9" and the type
// is also '9'. An empty layout leaves every part empty.
FieldLayout parseFieldLayout(const QString& layout)
{
    FieldLayout f;
    const qsizetype first = layout.indexOf(QLatin1Char(','));
    if (first < 0) {
        f.column = layout;
    } else {
        f.column = layout.left(first);
        const qsizetype second = layout.indexOf(QLatin1Char(','), first + 1);
        f.width = second < 0 ? layout.mid(first + 1) : layout.mid(first + 1, second - first - 1);
    }
    if (!layout.isEmpty())
        f.type = layout.back();
    return f;
}

QString fieldName(const QString& column)
{
    // Works on a copy and replaces every dot: "worec1.WONbr" becomes "worec1_WONbr", and a name
    // without a dot comes back unchanged.
    QString name = column;
    return name.replace(QLatin1Char('.'), QLatin1Char('_'));
}

QString sourceQuery(const QSqlDatabase& db, clsArrayList& list)
{
    // Only item 0 is read; the layouts are left to the caller.
    return db::sqlText(db, list.GetItem(0).toString());
}

} // namespace basAutoMappings
