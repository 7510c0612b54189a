/*
 * Names every table and column of the sibling programs as string constants, one namespace per
 * table, and declares the functions in SiblingTables.cpp that build each table's description from
 * them. Names such as CustNo, WOId or wokey are repeated in each namespace that has them. A
 * builder can therefore pull in one namespace with using and meet no clash with another table's
 * names. installSchema, given a description, finds columns by name and drops none, so a changed
 * string would be added as a new column beside the old one rather than renaming it.
 */
#pragma once
#include "Schema.h"

namespace db {

// Tables of the sibling programs (customer and fleet maintenance, the work-order program, the
// fleet-quote program). Only the launcher touches them: the exchange files and the conversion.
// Keys are given by the writer (largest plus one), except QUOTEID, which the database gives.
// No row version: no window edits these rows one by one.

namespace tblrates {
// Built by ratesTable: RateId is the writer-given key, and every column but CustNo is Real.
inline const QString table = QStringLiteral("tblRates");
inline const QString RateId = QStringLiteral("RateId");
// Length 9, as is every CustNo column described in SiblingTables.cpp.
inline const QString CustNo = QStringLiteral("CustNo");
inline const QString RHRATE = QStringLiteral("RHRATE");
inline const QString OTHRATE = QStringLiteral("OTHRATE");
inline const QString TRAVELRATE = QStringLiteral("TRAVELRATE");
inline const QString ZONECOST = QStringLiteral("ZONECOST");
inline const QString MILEAGECOST = QStringLiteral("MILEAGECOST");
inline const QString TRANSPORTCOST = QStringLiteral("TRANSPORTCOST");
inline const QString ENVRATE = QStringLiteral("ENVRATE");
inline const QString SHOPSERVICERATE = QStringLiteral("SHOPSERVICERATE");
} // namespace tblrates

namespace tblapplications {
// applicationsTable gives this an ApplicationID key and a 50-character name with a non-unique
// index.
inline const QString table = QStringLiteral("tblApplications");
inline const QString ApplicationID = QStringLiteral("ApplicationID");
inline const QString ApplicationName = QStringLiteral("ApplicationName");
} // namespace tblapplications

namespace tbldepartments {
// departmentsTable gives this the same shape as tblApplications.
inline const QString table = QStringLiteral("tblDepartments");
inline const QString DepartmentID = QStringLiteral("DepartmentID");
inline const QString DepartmentName = QStringLiteral("DepartmentName");
} // namespace tbldepartments

namespace tbldepthours {
// deptHoursTable pairs CustNo and Dept with Shifts, Hours and Days as Real columns.
inline const QString table = QStringLiteral("tblDeptHours");
inline const QString DeptHourID = QStringLiteral("DeptHourID");
inline const QString CustNo = QStringLiteral("CustNo");
// Length 25; the second part of the index that begins with CustNo.
inline const QString Dept = QStringLiteral("Dept");
inline const QString Shifts = QStringLiteral("Shifts");
inline const QString Hours = QStringLiteral("Hours");
inline const QString Days = QStringLiteral("Days");
} // namespace tbldepthours

namespace tbltechnicians {
// techniciansTable: names of length 30, indexed with CustNo first.
inline const QString table = QStringLiteral("tblTechnicians");
inline const QString TechnicianID = QStringLiteral("TechnicianID");
inline const QString TechnicianName = QStringLiteral("TechnicianName");
inline const QString CustNo = QStringLiteral("CustNo");
} // namespace tbltechnicians

namespace tblattachment {
// attachmentTable: six text columns besides the key; AttachSerialNo and SerialNumber are both
// length 18.
inline const QString table = QStringLiteral("tblAttachment");
inline const QString AttachmentID = QStringLiteral("AttachmentID");
inline const QString AttachDesc = QStringLiteral("AttachDesc");
inline const QString AttachBrandId = QStringLiteral("AttachBrandId");
inline const QString AttachSerialNo = QStringLiteral("AttachSerialNo");
inline const QString AttachmentType = QStringLiteral("AttachmentType");
inline const QString SerialNumber = QStringLiteral("SerialNumber");
// Length 9, the same as the CustNo columns elsewhere.
inline const QString CustSerialNo = QStringLiteral("CustSerialNo");
} // namespace tblattachment

namespace tblwarranty {
// warrantyTable: a code of length 10 and the text under Warranty, of length 50.
inline const QString table = QStringLiteral("tblWarranty");
inline const QString WarrantyID = QStringLiteral("WarrantyID");
inline const QString WarrantyCode = QStringLiteral("WarrantyCode");
inline const QString Warranty = QStringLiteral("Warranty");
} // namespace tblwarranty

namespace worec1 {
// worec1Table: the namespace carries the table's own name, and WOId is its key.
inline const QString table = QStringLiteral("worec1");
// The key; summary, labor and parts each hold a WOId column of Integer type with an index on it.
inline const QString WOId = QStringLiteral("WOId");
inline const QString WONbr = QStringLiteral("WONbr");
inline const QString Status = QStringLiteral("Status");
inline const QString JobType = QStringLiteral("JobType");
inline const QString JobCode = QStringLiteral("JobCode");
// DESC is a reserved word in PostgreSQL, so on that backend this column can be named in a
// statement only when quoted.
inline const QString Desc = QStringLiteral("Desc");
inline const QString CurMeter = QStringLiteral("CurMeter");
inline const QString Comments = QStringLiteral("Comments");
inline const QString WODate = QStringLiteral("WODate");
inline const QString WODateO = QStringLiteral("WODateO");
inline const QString CustNo = QStringLiteral("CustNo");
inline const QString CustUNo = QStringLiteral("CustUNo");
inline const QString SerialNo = QStringLiteral("SerialNo");
inline const QString tech = QStringLiteral("tech");
inline const QString mchnge = QStringLiteral("mchnge");
// Text with no length given, in every table that has a wokey.
inline const QString wokey = QStringLiteral("wokey");
// Lower-case unid here is Integer; labor and parts have an upper-case UNID of Text, length 10.
inline const QString unid = QStringLiteral("unid");
inline const QString AcqCost = QStringLiteral("AcqCost");
} // namespace worec1

namespace summary {
// summaryTable: mostly Real columns, with both WOId and WONbr kept and indexed.
inline const QString table = QStringLiteral("summary");
inline const QString SummaryID = QStringLiteral("SummaryID");
inline const QString WOId = QStringLiteral("WOId");
inline const QString WONbr = QStringLiteral("WONbr");
inline const QString truckmodel = QStringLiteral("truckmodel");
inline const QString Serial = QStringLiteral("Serial");
inline const QString Labor = QStringLiteral("Labor");
inline const QString Travel = QStringLiteral("Travel");
inline const QString Transport = QStringLiteral("Transport");
inline const QString Environment = QStringLiteral("Environment");
inline const QString Misc = QStringLiteral("Misc");
inline const QString PM = QStringLiteral("PM");
inline const QString Abuse = QStringLiteral("Abuse");
inline const QString Parts = QStringLiteral("Parts");
inline const QString SHOPSERVICE = QStringLiteral("SHOPSERVICE");
inline const QString Tax = QStringLiteral("Tax");
inline const QString Total = QStringLiteral("Total");
// The constant is CUSTU but the column is "CUSTU#"; the '#' means SQL can name it only quoted.
inline const QString CUSTU = QStringLiteral("CUSTU#");
inline const QString wokey = QStringLiteral("wokey");
} // namespace summary

namespace labor {
// laborTable: mostly Real columns, plus UNID, CustNo and wokey as text.
inline const QString table = QStringLiteral("labor");
inline const QString LaborId = QStringLiteral("LaborId");
inline const QString WOId = QStringLiteral("WOId");
inline const QString RHRate = QStringLiteral("RHRate");
inline const QString Reghours = QStringLiteral("Reghours");
inline const QString RHExt = QStringLiteral("RHExt");
inline const QString OTHRate = QStringLiteral("OTHRate");
inline const QString OTHours = QStringLiteral("OTHours");
inline const QString OTHExt = QStringLiteral("OTHExt");
inline const QString TravelRate = QStringLiteral("TravelRate");
inline const QString TravelHours = QStringLiteral("TravelHours");
inline const QString TravelExt = QStringLiteral("TravelExt");
inline const QString ZoneCost = QStringLiteral("ZoneCost");
inline const QString ZoneExt = QStringLiteral("ZoneExt");
inline const QString MileageCost = QStringLiteral("MileageCost");
inline const QString Miles = QStringLiteral("Miles");
inline const QString MileageExt = QStringLiteral("MileageExt");
inline const QString TransportCost = QStringLiteral("TransportCost");
inline const QString TransportExt = QStringLiteral("TransportExt");
inline const QString EnvRate = QStringLiteral("EnvRate");
inline const QString EnvExt = QStringLiteral("EnvExt");
inline const QString shoprate = QStringLiteral("shoprate");
inline const QString shopext = QStringLiteral("shopext");
inline const QString UNID = QStringLiteral("UNID");
inline const QString CustNo = QStringLiteral("CustNo");
// Described as Real in laborTable, while parts::dclosed is DateTime.
inline const QString dclosed = QStringLiteral("dclosed");
inline const QString wokey = QStringLiteral("wokey");
} // namespace labor

namespace parts {
// partsTable: WOPartId is the key, WOId an indexed Integer, and WONbr a text of length 11, as in
// worec1 and summary.
inline const QString table = QStringLiteral("parts");
inline const QString WOPartId = QStringLiteral("WOPartId");
inline const QString WOId = QStringLiteral("WOId");
inline const QString PartNbr = QStringLiteral("PartNbr");
inline const QString Component = QStringLiteral("Component");
inline const QString PartInfo = QStringLiteral("PartInfo");
inline const QString Qty = QStringLiteral("Qty");
inline const QString Price = QStringLiteral("Price");
inline const QString ExtCost = QStringLiteral("ExtCost");
inline const QString UNID = QStringLiteral("UNID");
inline const QString CustNo = QStringLiteral("CustNo");
inline const QString dclosed = QStringLiteral("dclosed");
inline const QString WONbr = QStringLiteral("WONbr");
inline const QString Total = QStringLiteral("Total");
inline const QString wokey = QStringLiteral("wokey");
} // namespace parts

namespace jobcode {
// The table is named JobCode, the same string as its column JobCode; both constants live in this
// namespace.
inline const QString table = QStringLiteral("JobCode");
inline const QString JobCodeId = QStringLiteral("JobCodeId");
inline const QString JobCode = QStringLiteral("JobCode");
inline const QString Description = QStringLiteral("Description");
} // namespace jobcode

namespace quote {
// quoteTable: the database fills QUOTEID. The column order in quoteTable, not the order of these
// constants, is what the exchange follows.
inline const QString table = QStringLiteral("QUOTE");
inline const QString QUOTEID = QStringLiteral("QUOTEID");
inline const QString QUOTENUM = QStringLiteral("QUOTENUM");
inline const QString CustNo = QStringLiteral("CustNo");
inline const QString MODEL = QStringLiteral("MODEL");
inline const QString TERM = QStringLiteral("TERM");
inline const QString MINHR = QStringLiteral("MINHR");
inline const QString MAXHR = QStringLiteral("MAXHR");
inline const QString BEGIN_HOURS = QStringLiteral("BEGIN_HOURS");
inline const QString QTY = QStringLiteral("QTY");
inline const QString HD_Y = QStringLiteral("HD_Y");
inline const QString LBRATE = QStringLiteral("LBRATE");
inline const QString INF = QStringLiteral("INF");
inline const QString CO_MI = QStringLiteral("CO_MI");
inline const QString FREQ = QStringLiteral("FREQ");
inline const QString ATT_Y = QStringLiteral("ATT_Y");
inline const QString ATTACH = QStringLiteral("ATTACH");
inline const QString TIR_Y = QStringLiteral("TIR_Y");
inline const QString DTIRSET = QStringLiteral("DTIRSET");
inline const QString DTIRCOST = QStringLiteral("DTIRCOST");
inline const QString STIRSET = QStringLiteral("STIRSET");
inline const QString STIRCOST = QStringLiteral("STIRCOST");
inline const QString LOANCOST = QStringLiteral("LOANCOST");
inline const QString BATTCOST = QStringLiteral("BATTCOST");
inline const QString BUDGET_Y = QStringLiteral("BUDGET_Y");
inline const QString PRINT_Y = QStringLiteral("PRINT_Y");
inline const QString QT_DATE = QStringLiteral("QT_DATE");
} // namespace quote

// Each returns a new Table by value, built from the names above; nothing is cached between calls.
Table ratesTable();
Table applicationsTable();
Table departmentsTable();
Table deptHoursTable();
Table techniciansTable();
Table attachmentTable();
Table warrantyTable();
Table worec1Table();
Table summaryTable();
Table laborTable();
Table partsTable();
Table jobCodeTable();
Table quoteTable();

} // namespace db
