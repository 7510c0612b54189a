/*
 * Builds a fixed set of rows across the exchange tables, empties them again, and reads a file
 * whole so tests can compare it byte for byte. fillExchangeData writes table by table through
 * db::insertRows, and clearExchangeData deletes every row of each table in kTables, which names
 * the same tables that the fill writes. The rows mix full rows with rows that are mostly Null,
 * lines that point at missing work orders or customers, and text with quotes, commas, pipes, line
 * breaks and accented letters.
 */
#include "ExchangeFixture.h"

#include "db/Sql.h"

#include <QDateTime>
#include <QFile>

namespace exchangefixture {

namespace {

// One null QVariant for every column stored without a value, which keeps the row lists short.
const QVariant Null;

// Hour and minute default to zero, so day(2004, 3, 5) is midnight with no time part, while
// day(1998, 11, 24, 14, 5) carries 14:05.
QVariant day(int y, int m, int d, int h = 0, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

// Each table fillExchangeData writes must appear here, or a clear leaves its rows behind for the
// next fill.
const QStringList kTables = {"tblCustomer", "tblRates", "tblContacts", "tblDepartments", "tblDeptHours",
                             "tblApplications", "tblTechnicians", "tblTruck", "tblAttachment", "tblWarranty",
                             "worec1", "summary", "labor", "parts", "JobCode", "QUOTE", "QuoteIndex", "Quotes"};

} // namespace

void clearExchangeData(const QSqlDatabase& conn)
{
    // Names are quoted for the connection's backend, so mixed-case names such as "QUOTE" and
    // "JobCode" reach it as written.
    for (const QString& t : kTables)
        db::exec(conn, "DELETE FROM " + db::quoteName(conn, t));
}

void fillExchangeData(const QSqlDatabase& conn)
{
    // C100 fills every column, C200 has accented text and little else, and C300 has a padded
    // address, a backtick and quotes. CusShopPercent is given as text.
    db::insertRows(conn, "tblCustomer",
                   {"CustomerID", "CustomerNo", "CustomerName", "CusAddr1", "CusCity", "CusState", "CusStartDate",
                    "CusMarkUp", "CusXwIDCode", "CusComments", "CusShopPercent"},
                   {{1, "C100", "Acme, Inc.", "1 \"Main\" St", "Springfield", "IL", day(2004, 3, 5), 1.25, 7,
                     "Line one\r\nLine two", "10"},
                    {2, "C200", QString::fromUtf8("Café Müller"), Null, "Zürich", Null, Null, Null, Null, Null, Null},
                    {3, "C300", "No Rates Co", " padded ", "Austin", "TX", day(1998, 11, 24, 14, 5), 2.0, Null,
                     "it`s 'quoted'", "5"}});
    // C100 gets two rate rows, with the lower id 2 inserted after id 4, C200 gets one, and C300
    // gets none.
    db::insertRows(conn, "tblRates",
                   {"RateId", "CustNo", "RHRATE", "OTHRATE", "TRAVELRATE", "ZONECOST", "MILEAGECOST", "TRANSPORTCOST",
                    "ENVRATE", "SHOPSERVICERATE"},
                   {{4, "C100", 45.0, 67.5, 12.35, 0.0, 0.55, 100.0, 1.5, 0.1},
                    {2, "C100", 50.0, Null, Null, Null, Null, Null, Null, Null},
                    {6, "C200", 39.99, 59.985, 10.0, 5.0, 0.4, 75.0, 2.0, 3.0}});
    // An apostrophe in a name and a comma in a position, beside a row that is Null apart from
    // accented names.
    db::insertRows(conn, "tblContacts",
                   {"ContactID", "CustNo", "ContactLast", "ContactFirst", "ContactTitle", "ContactPhone",
                    "ContactPosition", "ContactFax", "ContactMobileNo"},
                   {{1, "C100", "O'Neil", "Pat", "Mr", "555-0100", "Buyer, parts", Null, Null},
                    {2, "C200", QString::fromUtf8("Grüß"), QString::fromUtf8("Renée"), Null, Null, Null, Null, Null}});
    db::insertRows(conn, "tblDepartments", {"DepartmentID", "DepartmentName"}, {{0, "Shipping"}, {1, "Receiving"}});
    // The second C100 row leaves its numbers Null.
    db::insertRows(conn, "tblDeptHours", {"DeptHourID", "CustNo", "Dept", "Shifts", "Hours", "Days"},
                   {{1, "C100", "Shipping", 2.0, 7.5, 5.0}, {2, "C100", "Receiving", Null, Null, Null}});
    db::insertRows(conn, "tblApplications", {"ApplicationID", "ApplicationName"}, {{0, "Warehouse"}});
    db::insertRows(conn, "tblTechnicians", {"TechnicianID", "TechnicianName", "CustNo"}, {{0, "Sam Lee", "C100"}});
    // Truck 1 is full and carries a warranty start with a time. Truck 2 has dates on 1899-12-30,
    // with and without a time, and Null elsewhere.
    db::insertRows(conn, "tblTruck",
                   {"TruckID", "SerialNumber", "CustNo", "ModelNo", "DateAcquired", "HourMeter", "ModelYear",
                    "WarrStartDate", "LeaseExpirationDate", "DriveTireMarking", "SteerTireMarking", "SideShift",
                    "ExtParkingBrake", "PMStartingDate", "Basic", "WarantyDesc"},
                   {{1, "SN-1", "C100", "FG25", day(2004, 3, 5), 1234.5, 2003, day(1998, 11, 24, 14, 5), Null, 1, Null,
                     0, 1, day(2004, 3, 5), 3, "2 yr, parts"},
                    {2, "SN-2", "C200", Null, day(1899, 12, 30), Null, Null, day(1899, 12, 30, 14, 5), Null, Null, Null,
                     Null, Null, day(1899, 12, 30), Null, Null}});
    db::insertRows(conn, "tblAttachment",
                   {"AttachmentID", "AttachDesc", "AttachBrandId", "AttachSerialNo", "AttachmentType", "SerialNumber",
                    "CustSerialNo"},
                   {{0, "Side shifter", "TV", "AT-9", "SS", "SN-1", "U7"}});
    db::insertRows(conn, "tblWarranty", {"WarrantyID", "WarrantyCode", "Warranty"}, {{0, "W2", "Two years"}});
    // W-1 has two summary rows, W-2 one and W-3 none. W-1's open date carries 9:30 and its
    // work-order date has no time.
    db::insertRows(conn, "worec1",
                   {"WOId", "WONbr", "Status", "JobType", "JobCode", "Desc", "CurMeter", "Comments", "WODate", "WODateO",
                    "CustNo", "CustUNo", "SerialNo", "tech", "mchnge", "unid"},
                   {{1, "W-1", "OPEN", "PM", "PM250", "250 hour", 1234.5, "two summaries", day(2004, 3, 5),
                     day(2004, 3, 6, 9, 30), "C100", "U7", "SN-1", "Sam", "N", 41},
                    {2, "W-2", "CLOSED", "RP", "BRK", "Brakes", 10.0, Null, Null, Null, "C200", Null, "SN-2", Null, Null,
                     Null},
                    {3, "W-3", "OPEN", Null, Null, "no summary", Null, Null, Null, Null, "C300", Null, Null, Null, Null,
                     Null}});
    // Summary 7's parts add up to its Total: 90 + 12.35 + 1.5 + 200.25 + 3 + 16.02 = 323.12. Ids 7
    // and 5 both belong to W-1, and the higher id is inserted first.
    db::insertRows(conn, "summary",
                   {"SummaryID", "WOId", "WONbr", "truckmodel", "Serial", "Labor", "Travel", "Transport", "Environment",
                    "Misc", "PM", "Abuse", "Parts", "SHOPSERVICE", "Tax", "Total", "CUSTU#"},
                   {{7, 1, "W-1", "FG25", "SN-1", 90.0, 12.35, 0.0, 1.5, 0.0, 0.0, 0.0, 200.25, 3.0, 16.02, 323.12, "U7"},
                    {5, 1, "W-1", "FG25", "SN-1", 10.0, Null, Null, Null, Null, Null, Null, Null, Null, Null, 10.0, "U7"},
                    {6, 2, "W-2", Null, "SN-2", 45.0, Null, Null, Null, Null, Null, Null, 20.0, Null, Null, 65.0, Null}});
    // RHExt is RHRate times Reghours (45 × 2 = 90). Row 2 points at work order 99 and customer
    // C900, and neither exists. dclosed is 0.0 on one row and Null on the other.
    db::insertRows(conn, "labor",
                   {"LaborId", "WOId", "RHRate", "Reghours", "RHExt", "UNID", "CustNo", "dclosed"},
                   {{1, 1, 45.0, 2.0, 90.0, "41", "C100", 0.0}, {2, 99, 45.0, 1.0, 45.0, Null, "C900", Null}});
    // ExtCost is Qty times Price (2 × 10 = 20). Part 2 belongs to work order 77, which no work
    // order has.
    db::insertRows(conn, "parts",
                   {"WOPartId", "WOId", "PartNbr", "Component", "PartInfo", "Qty", "Price", "ExtCost", "UNID", "CustNo",
                    "dclosed"},
                   {{1, 2, "0012345", "BR", "Brake shoe", 2.0, 10.0, 20.0, Null, "C200", day(2004, 3, 5, 16, 45)},
                    {2, 77, "0099999", Null, "orphan", 1.0, 0.1, 0.1, Null, Null, Null}});
    db::insertRows(conn, "JobCode", {"JobCodeId", "JobCode", "Description"}, {{0, "PM250", "250 hour service"}});
    // Z-2's model holds a pipe, the same character rows() uses to join values.
    db::insertRows(conn, "QUOTE",
                   {"QUOTEID", "QUOTENUM", "CustNo", "MODEL", "TERM", "MINHR", "QTY", "HD_Y", "LBRATE", "QT_DATE"},
                   {{1, "Z-1", "C100", "FG25", 36.0, 1000.0, 2.0, "Y", 45.0, day(2004, 3, 5, 14, 5)},
                    {2, "Z-2", "C200", "a|b", Null, Null, Null, Null, Null, Null}});
    // The column names hold spaces and "#". Parts and Labor repeat summary 7's 200.25 and 90.
    db::insertRows(conn, "QuoteIndex",
                   {"XwQuoteID", "ACCOUNT #", "Quote #", "Quote Date", "Contact Date", "Contact Type", "Status", "CustName",
                    "Truck s/n", "TransChrg", "TravelChrg", "Parts", "Labor", "ServZone"},
                   {{3, "C100", "266000001", day(2004, 3, 5), day(2004, 3, 19, 9, 0), 1, 0, "Acme, Inc.", "SN-1", 0.0,
                     12.35, 200.25, 90.0, 2}});
    db::insertRows(conn, "Quotes", {"XwQuoteID", "LineItem", "Part #", "Description", "Qty", "Price"},
                   {{3, 2, "0012345", "two\r\nlines", 2.0, 10.0}, {3, 1, Null, "Truck: FG25 | SN-1", Null, Null}});
}

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives an empty array, so a missing file compares equal to an
    // empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace exchangefixture
