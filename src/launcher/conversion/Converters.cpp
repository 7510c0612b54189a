/*
 * Builds, once per process, the fixed description of every desktop database the conversion can
 * read. There are seven frames, each with four texts (a title, a prompt, a relative .MDB path and
 * a name) and boxes. Each box pairs a label and a status text with a Converter that is built
 * positionally. Most column lists are written as comma-separated text and turned into ColumnCopy
 * entries. Columns that need a change, or whose names hold blanks, are appended one by one.
 * frames() is the only way out, and its order of frames and boxes is the index that a conversion
 * run's paths and ticks follow.
 */
#include "Converters.h"

namespace conversion {

// Each name becomes an entry with an empty second member and Change::None, in the given order. An
// empty list gives an empty list.
QList<ColumnCopy> sameNames(const QStringList& names)
{
    QList<ColumnCopy> out;
    for (const QString& n : names)
        out.append({n, {}, ColumnCopy::Change::None});
    return out;
}

namespace {

using Change = ColumnCopy::Change;

// Reads the text as Latin-1, splits it on commas and drops empty pieces, then deletes every blank
// inside each piece: "A, B,,C" gives A, B and C. A name that itself holds a blank would lose it
// ("Account #" would become "Account#"), so such names must be appended directly, as xwFrame does.
QStringList words(const char* text)
{
    return QString::fromLatin1(text).split(QLatin1Char(','), Qt::SkipEmptyParts).replaceInStrings(QStringLiteral(" "), QString());
}

// A column list of the form "A,B,C" (names here hold no comma or blank but the quoted ones below).
QList<ColumnCopy> cols(const char* text)
{
    return sameNames(words(text));
}

// In each Converter the third member lists names that the fifth member repeats as one text. They
// do not always agree in order (Technicians) or in letter case. The two are separate literals, so
// editing one does not change the other.
Frame customerFrame()
{
    // The fifth member, the box list, starts empty here and is assigned below.
    Frame f{QStringLiteral("Customer Tables"), QStringLiteral("Enter the path to the Source WZ_CUSTOMER MDB file"),
            QStringLiteral("Customer/WZ_CUSTOMER.MDB"), QStringLiteral("chkCustomer"), {}};
    // Each box holds a label, the status text that ConversionRun shows as this table starts, and
    // the Converter. The order here is the box index that the ticks use.
    f.boxes = {
        {"Applications", "Importing Applications",
         {"tblApplications", {}, {"ApplicationName"}, "tblApplications", "ApplicationName", {}, "ApplicationID", {},
          cols("ApplicationName"), {}, {}}},
        {"Contacts", "Importing Contacts",
         {"tblContacts", "contactid", {"CustNo", "ContactLast", "ContactFirst"}, "tblContacts",
          "CustNo, ContactLast, ContactFirst", {}, "ContactID", {},
          cols("CustNo,ContactLast,ContactFirst,ContactTitle,ContactPosition,ContactPhone,ContactFax,ContactMobileNo"), {}, {}}},
        {"Customers", "Importing Customers",
         {"tblCustomer", {}, {"CustomerNo"}, "tblCustomer", "CustomerNo", {}, "CustomerID", {},
          cols("CustomerNo,CustomerName,CusAddr1,CusAddr2,CusAddr3,CusCity,CusCounty,CusState,CusZipCode,CusPhone1,"
               "CusFAX1,CusComments,ShipToAddr1,ShipToAddr2,ShipToCity,ShipToCounty,ShipToState,ShipToZip,CusMgmtUnit,"
               "CusDealerNumber,CusApplication,CusAuthPerson1,CusAuthPerson2,CusStartDate,CusMarkUp,CusServiceDiscount,"
               "CusPartsDiscount,CusLastReviewDate,CusXwIDCode,CusMatrixStatus,CusServiceCode,CusUpsizeTs,CusRTripMiles,"
               "CusRTripHours,CusAddSource,CusShopPercent,CusCostPerMile"),
          {}, {}}},
        {"Departments", "Importing Departments",
         {"tblDepartments", {}, {"DepartmentName"}, "tblDepartments", "DepartmentName", {}, "DepartmentID", {},
          cols("DepartmentName"), {}, {}}},
        {"Dept Hours", "Importing DeptHours",
         {"tblDeptHours", {}, {"CustNo", "Dept"}, "tblDeptHours", "CustNo, Dept", {}, "DeptHourID", {},
          cols("CustNo,Dept,Shifts,Hours,Days"), {}, {}}},
        {"Rates", "Importing Rates",
         {"tblRates", {}, {"CustNo"}, "tblRates", "CustNo", {}, "RateId", {},
          cols("CustNo,RHRate,OTHRate,TravelRate,ZoneCost,MileageCost,TransportCost,EnvRate,SHOPSERVICERATE"), {}, {}}},
        {"Technicians", "Importing Technicians",
         {"tblTechnicians", {}, {"TechnicianName", "CustNo"}, "tblTechnicians", "CustNo, TechnicianName",
          {"CustNo", "TechnicianName"}, "TechnicianID", {}, cols("TechnicianName,CustNo"), {}, {}}},
    };
    return f;
}

// The truck columns are assembled in order: plain runs come from cols, with ModelNo marked First16
// and four date columns marked DateText placed between them.
Frame truckFrame()
{
    QList<ColumnCopy> truck = cols("XwIdCode,SerialNumber,CustomerSerialNo,FleetNo,CustNo,SeriesCode,PMSeriesCode");
    // cols always gives Change::None, so an entry with another change is appended by hand, with
    // its second member left empty.
    truck.append({"ModelNo", {}, Change::First16});
    truck += cols("ModelYear,TruckClass,CapacityCode,PowerType,Voltage,Engine,EngineSerialNo,IgnitionType,FuelType,"
                  "Transmission,TransmissionSerialNo,ShiftCode,ControlType,LiftType,MastLiftHeight,MastPartNo,MastSerialNo,"
                  "MastType,DriveTireMfg,DriveTireSize,DriveTireType,DriveTireMarking,SteerTireMfg,SteerTireSize,"
                  "SteerTireType,SteerTireMarking,MainCylLeft,MainCylRight,FreeCylLift,TiltCyl,SteerCyl,AttachmentCode,"
                  "SideShift,MainChain,LiftChain");
    // These three neighbouring columns take the same change, so they are appended in a loop.
    for (const char* d : {"DateAcquired", "WarrStartDate", "LeaseExpirationDate"})
        truck.append({d, {}, Change::DateText});
    truck += cols("HourMeter,PreviousHourMeter,CumulativeHours,UsageHours,UsagePercent,AcqCost,AcqType,Application,"
                  "Department,WarrantyNo,WarantyDesc,WarrantyHours,BrandId,MakeCode,PMServiceIntervalA,"
                  "PMServiceIntervalB,PMServiceIntervalC,PMServiceIntervalD,PMKey,ExtParkingBrake,EstOperatingHours");
    truck.append({"PMStartingDate", {}, Change::DateText});
    truck += cols("StartingHours,Basic,BasicPlus,Comprehensive,BasicAlt,BasicPlusAlt,ComprehensiveAlt");

    Frame f{QStringLiteral("Truck Tables"), QStringLiteral("Enter the path to the Source WZ_TRUCK MDB file"),
            QStringLiteral("Truck/WZ_TRUCK.MDB"), QStringLiteral("chkTruck"), {}};
    f.boxes = {
        {"Attachment", "Importing Attachments",
         {"tblAttachment", {}, {"serialnumber", "AttachDesc"}, "tblAttachment", "serialnumber, AttachDesc", {},
          "AttachmentID", {}, cols("SerialNumber,AttachmentType,AttachDesc,AttachBrandId,CustSerialNo,AttachSerialNo"), {}, {}}},
        {"Truck", "Importing Trucks",
         {"tblTruck", {}, {"serialnumber"}, "tblTruck", "serialnumber", {}, "TruckID", {}, truck, {}, {}}},
        {"Warranty", "Importing Warranties",
         {"tblWarranty", {}, {"warrantycode", "warranty"}, "tblWarranty", "warrantycode, warranty", {}, "WarrantyID", {},
          cols("WarrantyCode,Warranty"), {}, {}}},
    };
    return f;
}

Frame zarnFrame()
{
    QList<ColumnCopy> quote = cols("QUOTENUM,CustNo,MODEL,TERM,MINHR,MAXHR");
    // This is the only entry with a second member. BEGIN_HOURS is paired with "BEGIN", where
    // sameNames would leave that member empty.
    quote.append({"BEGIN_HOURS", "BEGIN", Change::None});
    quote += cols("QTY,HD_Y,LBRATE,INF,CO_MI,FREQ,ATT_Y,ATTACH,TIR_Y,DTIRSET,DTIRCOST,STIRSET,STIRCOST,LOANCOST,BATTCOST,"
                  "BUDGET_Y,PRINT_Y,QT_DATE");
    Frame f{QStringLiteral("ZARN Tables"), QStringLiteral("Enter the path to the Source ZARN MDB file"),
            QStringLiteral("ZARN/ZARN.MDB"), QStringLiteral("chkZARN"), {}};
    f.boxes = {{"Quote", "Importing ZARN Quotes",
                {"Quote", {}, {"quotenum", "custno"}, "Quote", "quotenum, custno", {}, {}, {}, quote, {}, {}}}};
    return f;
}

Frame kirbFrame()
{
    // CUSTU# goes through cols unchanged, because only commas and blanks are treated specially
    // there.
    QList<ColumnCopy> summary = cols("WONbr,Serial,Labor,Travel,Transport,Environment,Misc,PM,Abuse,Parts,Tax,Total,CUSTU#,"
                                     "SHOPSERVICE,wokey");
    // truckmodel is marked First16, like ModelNo in the truck list.
    summary.append({"truckmodel", {}, Change::First16});
    // Each ChildCopy gives a table, its "WOId" column, a third name and the columns. The WOREC1
    // Converter below holds this list, and its last member names one of these tables, "summary".
    const QList<ChildCopy> lines = {
        {"Labor", "WOId", "LaborId",
         cols("RHRate,RegHours,RHExt,OTHRate,OTHours,OTHExt,TravelRate,TravelHours,TravelExt,ZoneCost,ZoneExt,MileageCost,"
              "MileageExt,TransportCost,Miles,TransportExt,shoprate,shopext,EnvRate,EnvExt,wokey,unid,CustNo,dclosed")},
        {"Parts", "WOId", "WOPartId", cols("PartNbr,Component,PartInfo,Qty,Price,ExtCost,WONbr,Total,wokey,unid,CustNo,dclosed")},
        {"summary", "WOId", "SummaryID", summary},
    };
    Frame f{QStringLiteral("KIRB Tables"), QStringLiteral("Enter the path to the Source WO MDB file"),
            QStringLiteral("KIRB/mdbs/WO.MDB"), QStringLiteral("chkKIRB"), {}};
    // None of the three child tables has a box of its own in any frame, so they appear only
    // through the WOREC1 box, whose label says it includes them.
    f.boxes = {
        {"Jobcode", "Importing JobCodes",
         {"JobCode", {}, {"jobcode", "description"}, "JobCode", "jobcode, description", {}, "JobCodeId", {},
          cols("JobCode,Description"), {}, {}}},
        {"WOREC1 (includes labor, parts, summary)", "Importing Work Orders",
         {"WOREC1", {}, {"wonbr"}, "WOREC1", "wonbr", {}, "WOId", "WOId",
          cols("WONbr,Status,JobType,JobCode,Desc,CurMeter,Comments,WODate,WODateO,CustNo,CustUNo,SerialNo,tech,mchnge,"
               "wokey,unid,AcqCost"),
          lines, "summary"}},
    };
    return f;
}

Frame xwFrame()
{
    QList<ColumnCopy> index;
    // These names hold blanks (and "#" or "/"), so each is appended as it stands rather than going
    // through cols, which would remove the blanks.
    for (const char* c : {"Account #", "Quote #", "Quote Date", "Contact Date", "Contact Type", "Status", "CustName",
                          "Truck s/n", "Parts", "Labor", "TravelChrg", "TransChrg", "ServZone"})
        index.append({QString::fromLatin1(c), {}, Change::None});
    // The Quotes columns hold blanks too. Unlike the work-order children, their ChildCopy below
    // leaves its third member empty.
    QList<ColumnCopy> lines;
    for (const char* c : {"LineItem", "Part #", "Description", "Qty", "Price"})
        lines.append({QString::fromLatin1(c), {}, Change::None});
    Frame f{QStringLiteral("Xw Customer Tables"), QStringLiteral("Enter the path to the Source XWCUST MDB file"),
            QStringLiteral("Xwplus/XWCUST.MDB"), QStringLiteral("chkXw"), {}};
    f.boxes = {
        {"ForkInspection", "Importing ForkInspections",
         {"ForkInspection", {}, {"serialnumber"}, "ForkInspection", "serialnumber", {"SerialNumber"}, {}, {},
          cols("CustNo,UnitNo,Brand,Model,SerialNumber,Capacity,ForkSize,MountType,BladeTaper,AngleRight,AngleLeft,"
               "CrackRight,CrackLeft,ShankRight,ShankLeft,TipRight,TipLeft,LockRight,LockLeft,OriginalRight,OriginalLeft,"
               "MeasuredRight,MeasuredLeft"),
          {}, {}}},
        {"QuoteIndex (includes Quotes)", "Importing QuoteIndex",
         {"QuoteIndex", {}, {"CustName", "Quote #"}, "QuoteIndex", "CustName, Quote #", {}, "XwQuoteID", "XwQuoteID",
          index, {{"Quotes", "XwQuoteID", {}, lines}}, {}}},
    };
    return f;
}

// Seven boxes. PMJobDefinition and PMJobIndex leave every member between the first name and the
// column list empty, while the other boxes fill some of those members.
Frame xwJobsFrame()
{
    Frame f{QStringLiteral("Xw Jobs Tables"), QStringLiteral("Enter the path to the Source XWJOBS MDB file"),
            QStringLiteral("Xwplus/XWJOBS.MDB"), QStringLiteral("chkXwJobs"), {}};
    f.boxes = {
        {"CustJobIndex (includes CustomJob)", "Importing CustJobIndex",
         {"CustJobIndex", {}, {"JobDescrip"}, "CustJobIndex", "JobDescrip", {}, "JobNum", "JobNum",
          cols("JobDescrip,JobLongDesc"), {{"CustomJob", "JobNum", {}, cols("Mfr,PartNum,Descrip,Qty,Price")}}, {}}},
        {"DealerLineItems", "Importing DealerLineItems",
         {"DealerLineItems", {}, {"PartNum"}, "DealerLineItems", "PartNum", {}, {}, {}, cols("Mfr,PartNum,Descrip,Price"), {}, {}}},
        {"DealerPMParts", "Importing DealerPMParts",
         {"DealerPMParts", {}, {"PartNo"}, "DealerPMParts", "PartNo", {}, {}, {}, cols("Mfr,PartNo,Descrip,Price"), {}, {}}},
        {"PMJobDefinition", "Importing PMJobDefinition",
         {"PMJobDefinition", {}, {}, {}, {}, {}, {}, {},
          cols("RepID,CreationTime,PMType,MFR,PartNo,Description,PartType,Qty"), {}, {}}},
        {"PMJobIndex", "Importing PMJobIndex",
         {"PMJobIndex", {}, {}, {}, {}, {}, {}, {},
          cols("PMcode,Engine,FuelType,IgnitionType,TransType,RepID,CreationTime"), {}, {}}},
        {"ServJobs", "Importing ServJobs",
         {"ServJobs", {}, {"JobCode", "JobSubCode"}, "ServJobs", "jobcode, jobsubcode", {}, {}, {},
          cols("JobCode,JobSubCode,JobTitle,JobDescription"), {}, {}}},
        {"ServLabor", "Importing ServLabor",
         {"ServLabor", {}, {"JobCode"}, "ServLabor", "jobcode", {}, {}, {}, cols("JobCode,LaborHours"), {}, {}}},
    };
    return f;
}

// S/N_Break keeps its slash through cols, because only blanks and commas are removed.
Frame keldaFrame()
{
    Frame f{QStringLiteral("Kelda"), QStringLiteral("Enter the path to the Source Torvan2 MDB file"),
            QStringLiteral("Kelda/Torvan2.MDB"), QStringLiteral("chkKelda"), {}};
    f.boxes = {{"PMKits", "Importing PM_Kits",
                {"PM_Kits", {}, {}, {}, {}, {}, "PM_Key", {},
                 cols("Make_code,Model,Series,Engine,Fuel_Type,Ignition,Trans_Code,S/N_Break,Other,B_Service,C_Service,"
                      "D_Service"),
                 {}, {}}}};
    return f;
}

} // namespace

// The list is built on the first call only; C++ makes the initialisation of a function-local
// static thread-safe. Every later call returns the same object, so references into it stay valid
// for the rest of the program.
const QList<Frame>& frames()
{
    // The frame index follows this order: customer 0, truck 1, ZARN 2, KIRB 3, Xw 4, Xw jobs 5,
    // Kelda 6. ConversionRun indexes paths and ticked by it, so inserting a frame shifts every
    // frame after it.
    static const QList<Frame> all = {customerFrame(), truckFrame(), zarnFrame(), kirbFrame(),
                                     xwFrame(),       xwJobsFrame(), keldaFrame()};
    return all;
}

} // namespace conversion
