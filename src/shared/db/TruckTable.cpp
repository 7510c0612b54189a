/*
 * Builds the schema of tblTruck, the customers' trucks. TruckID is an auto-numbered key, and the
 * table carries a row version, so its rows can go through updateVersioned and insertVersioned.
 * Every other column follows in one fixed order. Two indexes serve the look-ups by customer
 * account number and by serial number. Nothing is cached: each call builds and returns a new Table
 * value.
 */
#include "TruckTable.h"

namespace db {

Table truckTable()
{
    using namespace tbltruck;
    Table t;
    t.name = table;
    // TruckID is both the key and the first column, and it is of type AutoKey, so insertVersioned
    // can hand back the key the database chose, read as a 64-bit integer.
    t.key = TruckID;
    // Gives the table the row-version column that the versioned writes compare in their WHERE
    // clause as kConcurTs and return after each write, so two workstations saving the same truck
    // cannot overwrite each other unseen.
    t.concurTs = true;
    // The conversion writes the columns after the key in this order; the code columns hold the
    // numbers of the truck window's options, the 0/1 columns are yes/no.
    t.columns = {
        {TruckID, ColumnType::AutoKey, 0, false, {}},
        {XwIDcode, ColumnType::Text, 10, false, {}},
        {SerialNumber, ColumnType::Text, 18, false, {}},
        {CustomerSerialNo, ColumnType::Text, 6, false, {}},
        {FleetNo, ColumnType::Text, 9, false, {}},
        {CustNo, ColumnType::Text, 22, false, {}},
        {SeriesCode, ColumnType::Text, 16, false, {}},
        {PMSeriesCode, ColumnType::Text, 10, false, {}},
        {ModelNo, ColumnType::Text, 16, false, {}},
        {ModelYear, ColumnType::SmallInt, 0, false, {}},
        {TruckClass, ColumnType::Text, 1, false, {}},
        {CapacityCode, ColumnType::Integer, 0, false, {}},
        {PowerType, ColumnType::Text, 5, false, {}},
        {Voltage, ColumnType::Text, 2, false, {}},
        {Engine, ColumnType::Text, 16, false, {}},
        {EngineSerialNo, ColumnType::Text, 15, false, {}},
        {IgnitionType, ColumnType::Text, 8, false, {}},
        {FuelType, ColumnType::Text, 8, false, {}},
        {Transmission, ColumnType::Text, 10, false, {}},
        {TransmissionSerialNo, ColumnType::Text, 15, false, {}},
        {ShiftCode, ColumnType::SmallInt, 0, false, {}},
        {ControlType, ColumnType::SmallInt, 0, false, {}},
        {LiftType, ColumnType::Text, 1, false, {}},
        {MastLiftHeight, ColumnType::Text, 8, false, {}},
        {MastPartNo, ColumnType::Text, 15, false, {}},
        {MastSerialNo, ColumnType::Text, 15, false, {}},
        {MastType, ColumnType::SmallInt, 0, false, {}},
        {DriveTireMfg, ColumnType::Text, 15, false, {}},
        {DriveTireSize, ColumnType::Text, 20, false, {}},
        {DriveTireType, ColumnType::SmallInt, 0, false, {}},
        {DriveTireMarking, ColumnType::SmallInt, 0, false, {}},
        {SteerTireMfg, ColumnType::Text, 15, false, {}},
        {SteerTireSize, ColumnType::Text, 20, false, {}},
        {SteerTireType, ColumnType::SmallInt, 0, false, {}},
        {SteerTireMarking, ColumnType::SmallInt, 0, false, {}},
        {MainCylLeft, ColumnType::Text, 15, false, {}},
        {MainCylRight, ColumnType::Text, 15, false, {}},
        {FreeCylLift, ColumnType::Text, 15, false, {}},
        {TiltCyl, ColumnType::Text, 15, false, {}},
        {SteerCyl, ColumnType::Text, 15, false, {}},
        {AttachmentCode, ColumnType::SmallInt, 0, false, {}},
        {SideShift, ColumnType::SmallInt, 0, false, {}},
        {MainChain, ColumnType::Text, 0, false, {}},
        {LiftChain, ColumnType::Text, 0, false, {}},
        {DateAcquired, ColumnType::DateTime, 0, false, {}},
        {WarrStartDate, ColumnType::DateTime, 0, false, {}},
        {LeaseExpirationDate, ColumnType::DateTime, 0, false, {}},
        {HourMeter, ColumnType::Real, 0, false, {}},
        {PreviousHourMeter, ColumnType::Real, 0, false, {}},
        {CumulativeHours, ColumnType::Real, 0, false, {}},
        {UsageHours, ColumnType::Real, 0, false, {}},
        {UsagePercent, ColumnType::Real, 0, false, {}},
        {AcqCost, ColumnType::Real, 0, false, {}},
        {AcqType, ColumnType::Text, 20, false, {}},
        {Application, ColumnType::Text, 25, false, {}},
        {Department, ColumnType::Text, 25, false, {}},
        {WarrantyNo, ColumnType::Text, 8, false, {}},
        {WarantyDesc, ColumnType::Text, 35, false, {}},
        {WarrantyHours, ColumnType::Text, 8, false, {}},
        {BrandID, ColumnType::Text, 2, false, {}},
        {MakeCode, ColumnType::Text, 10, false, {}},
        {PMServiceIntervalA, ColumnType::Real, 0, false, {}},
        {PMServiceIntervalB, ColumnType::Real, 0, false, {}},
        {PMServiceIntervalC, ColumnType::Real, 0, false, {}},
        {PMServiceIntervalD, ColumnType::Real, 0, false, {}},
        {PMKey, ColumnType::Text, 8, false, {}},
        {ExtParkingBrake, ColumnType::SmallInt, 0, false, {}},
        {EstOperatingHours, ColumnType::Real, 0, false, {}},
        {PMStartingDate, ColumnType::DateTime, 0, false, {}},
        {StartingHours, ColumnType::Real, 0, false, {}},
        {Basic, ColumnType::Integer, 0, false, {}},
        {Basicplus, ColumnType::Integer, 0, false, {}},
        {Comprehensive, ColumnType::Integer, 0, false, {}},
        {BasicAlt, ColumnType::Integer, 0, false, {}},
        {BasicPlusAlt, ColumnType::Integer, 0, false, {}},
        {ComprehensiveAlt, ColumnType::Integer, 0, false, {}},
        {PMType, ColumnType::Text, 10, false, {}},
        {WO, ColumnType::Text, 15, false, {}},
    };
    // Both indexes are single-column and pass false as their second field, where the login index
    // of Users passes true. They serve the search by serial number and the link from a customer to
    // its trucks by account number.
    t.indexes = {
        {{CustNo}, false},
        {{SerialNumber}, false},
    };
    // The column list is rebuilt on every call, so a change here reaches every caller the next
    // time it asks for the schema.
    return t;
}

} // namespace db
