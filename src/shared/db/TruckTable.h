/*
 * Names tblTruck and each of its columns as shared string constants, so that the schema in
 * TruckTable.cpp and every query use one spelling. The constants are inline, so each name is a
 * single object across all translation units that include this header. truckTable() returns the
 * schema built from these names.
 */
#pragma once
#include "Schema.h"

namespace db {

// Trucks of the customers' fleets, found by serial number and linked to their customer by its
// account number.
namespace tbltruck {
inline const QString table = QStringLiteral("tblTruck");
// The auto-numbered key; truckTable() also sets it as Table::key.
inline const QString TruckID = QStringLiteral("TruckID");
inline const QString XwIDcode = QStringLiteral("XwIDcode");
// Text of up to 18 characters; one of the two indexed columns.
inline const QString SerialNumber = QStringLiteral("SerialNumber");
inline const QString CustomerSerialNo = QStringLiteral("CustomerSerialNo");
inline const QString FleetNo = QStringLiteral("FleetNo");
// The customer's account number, text of up to 22 characters, indexed for the link from a customer
// to its trucks.
inline const QString CustNo = QStringLiteral("CustNo");
inline const QString SeriesCode = QStringLiteral("SeriesCode");
inline const QString PMSeriesCode = QStringLiteral("PMSeriesCode");
inline const QString ModelNo = QStringLiteral("ModelNo");
// Stored as SmallInt, unlike the text-typed ModelNo and SeriesCode.
inline const QString ModelYear = QStringLiteral("ModelYear");
inline const QString TruckClass = QStringLiteral("TruckClass");
// An Integer column, while the other option codes such as ShiftCode, ControlType and MastType are
// SmallInt.
inline const QString CapacityCode = QStringLiteral("CapacityCode");
inline const QString PowerType = QStringLiteral("PowerType");
// Text of at most two characters.
inline const QString Voltage = QStringLiteral("Voltage");
inline const QString Engine = QStringLiteral("Engine");
inline const QString EngineSerialNo = QStringLiteral("EngineSerialNo");
inline const QString IgnitionType = QStringLiteral("IgnitionType");
inline const QString FuelType = QStringLiteral("FuelType");
inline const QString Transmission = QStringLiteral("Transmission");
inline const QString TransmissionSerialNo = QStringLiteral("TransmissionSerialNo");
inline const QString ShiftCode = QStringLiteral("ShiftCode");
inline const QString ControlType = QStringLiteral("ControlType");
inline const QString LiftType = QStringLiteral("LiftType");
inline const QString MastLiftHeight = QStringLiteral("MastLiftHeight");
inline const QString MastPartNo = QStringLiteral("MastPartNo");
inline const QString MastSerialNo = QStringLiteral("MastSerialNo");
inline const QString MastType = QStringLiteral("MastType");
// The drive and steer tire groups each have maker, size, type and marking; type and marking are
// SmallInt codes, and size allows 20 characters.
inline const QString DriveTireMfg = QStringLiteral("DriveTireMfg");
inline const QString DriveTireSize = QStringLiteral("DriveTireSize");
inline const QString DriveTireType = QStringLiteral("DriveTireType");
inline const QString DriveTireMarking = QStringLiteral("DriveTireMarking");
inline const QString SteerTireMfg = QStringLiteral("SteerTireMfg");
inline const QString SteerTireSize = QStringLiteral("SteerTireSize");
inline const QString SteerTireType = QStringLiteral("SteerTireType");
inline const QString SteerTireMarking = QStringLiteral("SteerTireMarking");
inline const QString MainCylLeft = QStringLiteral("MainCylLeft");
inline const QString MainCylRight = QStringLiteral("MainCylRight");
inline const QString FreeCylLift = QStringLiteral("FreeCylLift");
inline const QString TiltCyl = QStringLiteral("TiltCyl");
inline const QString SteerCyl = QStringLiteral("SteerCyl");
inline const QString AttachmentCode = QStringLiteral("AttachmentCode");
inline const QString SideShift = QStringLiteral("SideShift");
inline const QString MainChain = QStringLiteral("MainChain");
inline const QString LiftChain = QStringLiteral("LiftChain");
// DateAcquired, WarrStartDate, LeaseExpirationDate and PMStartingDate are the table's DateTime
// columns.
inline const QString DateAcquired = QStringLiteral("DateAcquired");
inline const QString WarrStartDate = QStringLiteral("WarrStartDate");
inline const QString LeaseExpirationDate = QStringLiteral("LeaseExpirationDate");
// The hour columns from here to UsagePercent are Real, so fractional hours and percentages keep
// their decimals.
inline const QString HourMeter = QStringLiteral("HourMeter");
inline const QString PreviousHourMeter = QStringLiteral("PreviousHourMeter");
inline const QString CumulativeHours = QStringLiteral("CumulativeHours");
inline const QString UsageHours = QStringLiteral("UsageHours");
inline const QString UsagePercent = QStringLiteral("UsagePercent");
// AcqCost is Real, and AcqType is text of up to 20 characters.
inline const QString AcqCost = QStringLiteral("AcqCost");
inline const QString AcqType = QStringLiteral("AcqType");
inline const QString Application = QStringLiteral("Application");
inline const QString Department = QStringLiteral("Department");
inline const QString WarrantyNo = QStringLiteral("WarrantyNo");
// The database column is spelled this way too, so queries must use this constant rather than the
// spelling of WarrantyNo.
inline const QString WarantyDesc = QStringLiteral("WarantyDesc");
// Text of up to 8 characters, unlike the Real hour meter columns.
inline const QString WarrantyHours = QStringLiteral("WarrantyHours");
inline const QString BrandID = QStringLiteral("BrandID");
inline const QString MakeCode = QStringLiteral("MakeCode");
// The four service intervals A to D are all Real.
inline const QString PMServiceIntervalA = QStringLiteral("PMServiceIntervalA");
inline const QString PMServiceIntervalB = QStringLiteral("PMServiceIntervalB");
inline const QString PMServiceIntervalC = QStringLiteral("PMServiceIntervalC");
inline const QString PMServiceIntervalD = QStringLiteral("PMServiceIntervalD");
inline const QString PMKey = QStringLiteral("PMKey");
inline const QString ExtParkingBrake = QStringLiteral("ExtParkingBrake");
inline const QString EstOperatingHours = QStringLiteral("EstOperatingHours");
inline const QString PMStartingDate = QStringLiteral("PMStartingDate");
inline const QString StartingHours = QStringLiteral("StartingHours");
// Basic through ComprehensiveAlt are six Integer columns.
inline const QString Basic = QStringLiteral("Basic");
inline const QString Basicplus = QStringLiteral("Basicplus");
inline const QString Comprehensive = QStringLiteral("Comprehensive");
inline const QString BasicAlt = QStringLiteral("BasicAlt");
inline const QString BasicPlusAlt = QStringLiteral("BasicPlusAlt");
inline const QString ComprehensiveAlt = QStringLiteral("ComprehensiveAlt");
inline const QString PMType = QStringLiteral("PMType");
// The last column: text of up to 15 characters.
inline const QString WO = QStringLiteral("WO");
} // namespace tbltruck

Table truckTable();

} // namespace db
