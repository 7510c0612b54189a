/*
 * Runs the exchange format end to end. fill() writes a fixed set of rows into a database of the
 * run's backend, ExportRun writes every group and sub-table file into a temporary folder, and
 * importAll() reads that folder twice with Append into an empty database of the other backend,
 * snapshotting the carried tables after each pass. firstImport compares each table with the source
 * after expectedRow() has applied the listed losses column by column, dropping the rows of
 * kRowLosses and adding kRowGains; secondImport expects only the rows of kAgain to change. The
 * slots run in declaration order, and lossesAreListed reads the loss kinds the comparisons
 * recorded in applied().
 */
#include "TestMain.h"

#include "ExportRun.h"
#include "ImportRun.h"
#include "frmallimp.h"
#include "ImportSession.h"
#include "basAutoMappings.h"

#include "db/Schema.h"
#include "db/Sql.h"
#include "fakes/ScopedFakes.h"
#include "platform/Folders.h"
#include "platform/Windows1252.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using platform::Answer;

// The exchange files as another installation reads them: every group exported from a database of
// the run's backend, imported into an empty database of the other backend and compared table by
// table; then the same folder imported again with Append, every duplicate skipped.
namespace {

// An invalid, null QVariant used for empty columns in the rows of fill(). render() prints it as
// NULL.
const QVariant Null;

// The time defaults to midnight, so at(2004, 3, 5) is the start of that day.
QVariant at(int y, int m, int d, int h = 0, int min = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s, ms));
}

// shortDate() maps this day to 2001-01-01, and fill() uses it in several date columns to reach
// that case.
const QDate kZeroDay(1899, 12, 30);

// The tables the exchange files carry, and the files that write each.
struct Carrier
{
    QString table;
    QString file; // empty for the pipe files, which carry the whole row
};
// Also the list of tables that snapshot() reads and the data rows of firstImport and secondImport.
// Two tables can share one file: tblCustomer and tblRates both come from Cust.txt. lossOf() treats
// a table with an empty file as a pipe table.
const QList<Carrier> kCarriers = {
    {"tblCustomer", "Cust.txt"},      {"tblRates", "Cust.txt"},    {"tblContacts", "Contact.txt"},
    {"tblDepartments", "Deptment.txt"}, {"tblDeptHours", "Dept.txt"}, {"tblApplications", "App.txt"},
    {"tblTechnicians", "Tech.txt"},   {"tblTruck", "Truck.txt"},   {"tblAttachment", "Att.txt"},
    {"tblWarranty", "Warr.txt"},      {"worec1", "WO.txt"},        {"summary", "WO.txt"},
    {"labor", "WORate.txt"},          {"parts", "WOparts.txt"},    {"JobCode", "JobCode.txt"},
    {"QUOTE", ""},                    {"QuoteIndex", ""},          {"Quotes", ""},
};

// What the format loses, by the kind of field that carries a column.
enum class Loss {
    CommaText,   // A field
    Number,      // N field
    ShortDate,   // D field of width 8
    LongDate,    // D field of another width
    YesNo,       // B field
    PipeText,    // text column of a pipe file
    PipeDate,    // date column of a pipe file
    PipeValue,   // any other column of a pipe file
    Key,         // a table's own key
    Link,        // the key of another table's row
    Absent,      // no field carries the column
    Copy,        // filled from another field of the line
    NotFound,    // worec1.SerialNo
    UnidKey,     // worec1.unid
    DateAsText,  // a text column carried by a D field
};

// A loss that follows from the kind of field that carries a column. lossesAreListed reads only the
// loss.
struct FieldLoss
{
    Loss loss;
    const char* why;
};
// Gives a reason to every kind that lossOf() can derive from a field or a pipe file, so any such
// kind recorded in applied() is listed.
const QList<FieldLoss> kFieldLosses = {
    {Loss::CommaText, "comma files: ' \" , ` and CR become blanks, blanks at the ends go, an empty text is Null, "
                      "text is cut to its column, characters outside Windows-1252 become \"?\""},
    {Loss::Number, "Null is written 0"},
    {Loss::ShortDate, "month/day/two-digit year: the time goes, years 00-29 are 20xx, the zero date is written "
                      "01/01/01 and Null 1/1/00"},
    {Loss::LongDate, "to the second; Null is written 1/1/00"},
    {Loss::YesNo, "Null is written False, any other value True"},
    {Loss::PipeText, "pipe files: blanks before a value go, a Null text but the last comes back empty, characters "
                     "outside Windows-1252 become \"?\""},
    {Loss::PipeDate, "pipe files: to the second"},
    {Loss::PipeValue, "pipe files: numbers and Nulls as they were"},
};

// A loss named for specific columns. lossOf() checks this list before the field layout, so an
// entry here overrides the field's kind.
struct ColumnLoss
{
    QStringList columns; // "table.column"
    Loss loss;
    const char* why;
    QStringList from = {}; // Copy: the column each is filled from, same order
};
// columnLoss() returns the first entry whose list holds the column, so each column should appear
// only once across entries.
const QList<ColumnLoss> kColumnLosses = {
    {{"tblCustomer.CustomerID", "tblRates.RateId", "tblContacts.ContactID", "tblDepartments.DepartmentID",
      "tblDeptHours.DeptHourID", "tblApplications.ApplicationID", "tblTechnicians.TechnicianID", "tblTruck.TruckID",
      "tblAttachment.AttachmentID", "tblWarranty.WarrantyID", "worec1.WOId", "summary.SummaryID", "labor.LaborId",
      "parts.WOPartId", "JobCode.JobCodeId", "QUOTE.QUOTEID", "QuoteIndex.XwQuoteID"},
     Loss::Key, "the importing database gives its own keys"},
    {{"summary.WOId", "labor.WOId", "parts.WOId", "Quotes.XwQuoteID"}, Loss::Link,
     "keys of the importing database: compared by the number of the work order or proposal they name"},
    {{"tblCustomer.CusAddr3", "tblTruck.XwIDcode", "tblTruck.MakeCode", "tblTruck.PMServiceIntervalC",
      "tblTruck.UsagePercent", "tblTruck.PMType", "tblTruck.WO", "worec1.wokey", "worec1.AcqCost", "summary.wokey",
      "labor.wokey", "parts.WONbr", "parts.Total", "parts.wokey"},
     Loss::Absent, "no field of the files carries it"},
    {{"tblRates.CustNo"}, Loss::Copy, "the import fills it from the customer's number", {"CustNo"}},
    {{"tblTruck.FleetNo"}, Loss::Copy, "the import fills it from the customer's serial number", {"CustomerSerialNo"}},
    {{"summary.WONbr", "summary.Serial", "summary.CUSTU#"}, Loss::Copy,
     "the import fills them from the work order's fields of the line",
     {"worec1.WONbr", "worec1.SerialNo", "worec1.CustUNo"}},
    {{"worec1.SerialNo"}, Loss::NotFound, "an empty serial number is imported as NotFound"},
    {{"worec1.unid"}, Loss::UnidKey, "a Null unid is written as the work order's key, kept as a number"},
    {{"tblCustomer.CusLastReviewDate"}, Loss::DateAsText,
     "a text in a date field: rewritten as a general date, Null as 1/1/2000, a text that is no date as 1/1/2100"},
};

// Rows of the source that do not arrive, by a column's value.
struct RowLoss
{
    QString table, column;
    QVariant value;
    const char* why;
};
// lost() drops a source row when the named column renders the same as the value under that
// column's type. For example, an integer key stored as 4.0 still matches 4.
const QList<RowLoss> kRowLosses = {
    {"tblRates", "RateId", 4, "a customer's second rate line is a duplicate customer: skipped with its rates"},
    {"worec1", "WONbr", "W-3", "a work order without summary gives no line"},
    {"summary", "SummaryID", 7, "a work order's second summary line is a duplicate work order: skipped"},
    {"labor", "LaborId", 2, "lines of a missing work order are written 567348 and skipped"},
    {"parts", "WOPartId", 2, "lines of a missing work order are written 567348 and skipped"},
    {"Quotes", "LineItem", 11, "a \"|\" in a value makes a seventh piece: the line is logged and skipped"},
    {"Quotes", "LineItem", 12, "a line break in a value cuts the line in two: both logged and skipped"},
    {"Quotes", "LineItem", 14, "a Null last column gives five pieces: the line is logged and skipped"},
};

// Rows the destination gains, by their columns (keys and links left out).
struct RowGain
{
    QString table;
    QVariantMap values; // the rest Null
    const char* why;
};
// firstImport builds one expected row per entry. Columns missing from the map read as an invalid
// QVariant and render as NULL; keys are skipped, and links render as "(none)".
const QList<RowGain> kRowGains = {
    {"tblRates",
     {{"CustNo", "C300"}, {"RHRATE", 0.0}, {"OTHRATE", 0.0}, {"TRAVELRATE", 0.0}, {"ZONECOST", 0.0},
      {"MILEAGECOST", 0.0}, {"TRANSPORTCOST", 0.0}, {"ENVRATE", 0.0}, {"SHOPSERVICERATE", 0.0}},
     "a customer without rates is written with a rate row of zeros"},
};

// The second Append run with Skip: rows copied again, by a test column that is empty ("*": every row).
struct Again
{
    QString table, emptyColumn;
    bool keysKept;
    const char* why;
};
// "*" adds a second copy of every row. A column name adds a copy of each row where that column is
// Null. An empty name adds nothing. keysKept asks that every first-run row, keys included, is
// still present.
const QList<Again> kAgain = {
    {"parts", "*", true, "\"WOparts.txt\" lines have no duplicate test"},
    {"QUOTE", "*", true, "\"QUOTE.txt\" rows have no duplicate test"},
    {"tblContacts", "ContactFirst", true, "written without a test; the clean-up passes over a row with an empty column"},
    {"tblTruck", "SerialNumber", true, "a Null test value matches no row"},
    {"tblAttachment", "AttachSerialNo", true, "a Null test value matches no row"},
    {"JobCode", "Description", true, "a Null test value matches no row"},
    {"worec1", "CustNo", true, "a Null test value matches no row"},
    {"summary", "", false, "the copy of the work order without customer brings its summary, and the clean-up keeps "
                           "the newer of the two"},
};

// Memo counts as text, so long text columns are quoted and pass through the comma-text losses.
bool isText(const db::Column& c)
{
    return c.type == db::ColumnType::Text || c.type == db::ColumnType::Memo;
}

// AutoKey counts as an integer, so keys render as whole numbers whatever the driver returns.
bool isInteger(const db::Column& c)
{
    return c.type == db::ColumnType::Integer || c.type == db::ColumnType::SmallInt || c.type == db::ColumnType::BigInt
           || c.type == db::ColumnType::AutoKey;
}

// Only spaces are removed, unlike QString::trimmed(). For example, " padded " becomes "padded",
// while a tab at either end stays.
QString blanksTrimmed(const QString& s)
{
    qsizetype a = 0, b = s.size();
    while (a < b && s[a] == ' ')
        ++a;
    while (b > a && s[b - 1] == ' ')
        --b;
    return s.mid(a, b - a);
}

// Each format is tried on the text cut to the format's length, the longest format first. For
// example, "2004-03-05T14:05:33.250Z" becomes "2004-03-05 14:05:33.250" before parsing, and the
// trailing "Z" is cut off. Text that fits no format gives an invalid QDateTime.
QDateTime dateOf(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    const QString t = v.toString().replace('T', ' ');
    for (const char* f : {"yyyy-MM-dd hh:mm:ss.zzz", "yyyy-MM-dd hh:mm:ss", "yyyy-MM-dd"})
        if (const QDateTime d = QDateTime::fromString(t.left(int(strlen(f))), f); d.isValid())
            return d;
    return {};
}

// One value as both sides are compared: by the column's type, whatever the driver returned.
QString render(const db::Column& c, const QVariant& v)
{
    // Both sides of a comparison go through here, so a driver that returns a number as text and
    // one that returns a double give the same string.
    if (!v.isValid() || v.isNull())
        return "NULL";
    if (isText(c))
        return "'" + v.toString() + "'";
    // 15 significant digits keep values such as 59.985 and 12.35 as written.
    if (c.type == db::ColumnType::Real)
        return QString::number(v.toDouble(), 'g', 15);
    // Integers go through llround of a double, so 4, 4.0 and "4" all render as "4".
    if (isInteger(c))
        return QString::number(qint64(std::llround(v.toDouble())));
    // Dates render to the millisecond, so a second-cut date differs from its source only when
    // expectedRow() has cut it as well.
    if (c.type == db::ColumnType::DateTime)
        return dateOf(v).toString("yyyy-MM-dd hh:mm:ss.zzz");
    return v.toString();
}

// A round trip through the Windows-1252 code page: a character the code page lacks comes back as
// whatever the encoder writes for it.
QString codePage(const QString& s)
{
    return platform::windows1252::decode(platform::windows1252::encode(s));
}

// Cuts only when the column has a positive size, then trims again, because the cut can leave a
// blank at the end. For example, size 5 turns "Acme Inc" into "Acme " and then "Acme".
QString cut(const db::Column& c, const QString& s)
{
    return c.size > 0 && s.size() > c.size ? blanksTrimmed(s.left(c.size)) : s;
}

// The order matters. Characters are blanked first, then the code page, then trimming, then the
// cut, so text of only blanks or quote marks ends empty and becomes Null. For example, "it`s
// 'quoted'" becomes "it s  quoted". Non-text columns and Null values pass unchanged.
QVariant commaText(const db::Column& c, const QVariant& v)
{
    if (v.isNull() || !isText(c))
        return v;
    QString s = v.toString();
    for (QChar& ch : s)
        if (QString("'\",`\r").contains(ch))
            ch = ' ';
    s = cut(c, blanksTrimmed(codePage(s)));
    return s.isEmpty() ? Null : QVariant(s);
}

// A Null becomes 2000-01-01 and the zero day becomes 2001-01-01. Any other date keeps its day but
// loses its time and century: 1998-11-24 14:05 gives 1998-11-24 00:00, and 1929 would come back as
// 2029.
QVariant shortDate(const QVariant& v)
{
    if (v.isNull())
        return at(2000, 1, 1);
    const QDate d = dateOf(v).date();
    if (d == kZeroDay)
        return at(2001, 1, 1);
    const int yy = d.year() % 100;
    return at(yy < 30 ? 2000 + yy : 1900 + yy, d.month(), d.day());
}

// Drops the milliseconds only: 14:05:33.250 becomes 14:05:33. A Null stays Null.
QVariant toSecond(const QVariant& v)
{
    if (v.isNull())
        return v;
    const QDateTime d = dateOf(v);
    return QDateTime(d.date(), QTime(d.time().hour(), d.time().minute(), d.time().second()));
}

// The rows of a table as the comparison sees them.
struct Snapshot
{
    // Points into the schema returned by db::findTable(). Each row holds its values in the order
    // of table->columns.
    const db::Table* table = nullptr;
    QList<QVariantList> rows;
    // Matches without case and returns -1 when no column has the name.
    int column(const QString& name) const
    {
        for (int i = 0; i < int(table->columns.size()); ++i)
            if (table->columns[size_t(i)].name.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
};

// Names every schema column explicitly, in schema order, so row[i] lines up with table->columns[i]
// on both backends. Rows come in no set order, so the comparisons sort rendered strings.
Snapshot read(const QSqlDatabase& conn, const QString& name)
{
    Snapshot s;
    s.table = db::findTable(name);
    QStringList columns;
    for (const db::Column& c : s.table->columns)
        columns << db::quoteName(conn, c.name);
    const db::RecordSet set = db::select(conn, "SELECT " + columns.join(", ") + " FROM " + db::quoteName(conn, name));
    for (int r = 0; r < set.rowCount(); ++r)
        s.rows << set.row(r);
    return s;
}

class tst_ExchangeRoundTrip : public QObject
{
    Q_OBJECT

    std::unique_ptr<fakes::ScopedFakes> m_fakes;
    QTemporaryDir m_dir;
    std::unique_ptr<TestDatabase> m_source, m_target;
    QSqlDatabase m_src, m_dst;
    // In order: the source before export, the target after the first import, and the target after
    // the second import.
    QMap<QString, Snapshot> m_sourceRows, m_firstRun, m_secondRun;
    QList<fakes::FakeMessageBoxes::Box> m_firstBoxes, m_secondBoxes, m_exportBoxes;
    QStringList m_firstLog, m_secondLog;

    QString folder() const { return m_dir.filePath("exchange"); }

    // The rows are chosen to meet each listed loss. Text holds quotes, commas, backticks, CR LF
    // and non-code-page characters, and dates carry the zero day, milliseconds or Null. Some rows
    // are duplicates, some are orphans, one work order has no summary, and one has no customer.
    static void fill(const QSqlDatabase& c)
    {
        // A character outside Windows-1252, so codePage() changes it.
        const QString omega = QString(QChar(0x3A9));
        db::insertRows(c, "tblCustomer",
                       {"CustomerID", "CustomerNo", "CustomerName", "CusAddr1", "CusAddr2", "CusAddr3", "CusCity",
                        "CusCounty", "CusState", "CusZipCode", "CusPhone1", "CusFAX1", "CusComments", "ShipToAddr1",
                        "CusApplication", "CusAuthPerson1", "CusStartDate", "CusMarkUp", "CusServiceDiscount",
                        "CusPartsDiscount", "CusLastReviewDate", "CusXwIDCode", "CusServiceCode", "CusShopPercent",
                        "CusRTripMiles", "CusDealerNumber", "CusMgmtUnit", "CusAddSource"},
                       {{11, "C100", "Acme, Inc.", "1 \"Main\" St", "Suite 5", "Dock 2", "Springfield", "Sangamon", "IL",
                         "62701", "217-555-0100", Null, "Line one\r\nLine two", "Gate `B`", "Warehouse", "Pat O'Neil",
                         at(2004, 3, 5, 14, 5, 33, 250), 1.25, 0.0, 12.5, "03/05/2004", 7, "2", "10", "40", "D-1", "U1",
                         "web"},
                        {12, "C200", QString::fromUtf8("Café Müller’s €uro ") + omega, Null, Null, Null,
                         QString::fromUtf8("Zürich"), Null, Null, Null, Null, Null, Null, Null, Null, Null, Null, Null,
                         Null, Null, Null, Null, Null, Null, Null, Null, Null, Null},
                        {15, "C300", "No Rates Company of the Greater Metropolitan Area Warehouses", " padded ", Null,
                         Null, "Austin", Null, "TX", Null, Null, Null, "it`s 'quoted'", Null, Null, Null, at(1899, 12, 30),
                         2.0, Null, Null, "soon", Null, Null, Null, Null, Null, Null, Null}});
        // C100 has two rate rows, and RateId 4 is the one kRowLosses expects dropped. C300 has
        // none, which gives the zero-rate row of kRowGains.
        db::insertRows(c, "tblRates",
                       {"RateId", "CustNo", "RHRATE", "OTHRATE", "TRAVELRATE", "ZONECOST", "MILEAGECOST", "TRANSPORTCOST",
                        "ENVRATE", "SHOPSERVICERATE"},
                       {{2, "C100", 45.0, 67.5, 12.35, 0.0, 0.55, 100.0, 1.5, 0.1},
                        {4, "C100", 50.0, Null, Null, Null, Null, Null, Null, Null},
                        {6, "C200", 39.99, 59.985, 10.0, 5.0, 0.4, 75.0, 2.0, 3.0}});
        db::insertRows(c, "tblContacts",
                       {"ContactID", "CustNo", "ContactLast", "ContactFirst", "ContactTitle", "ContactPhone",
                        "ContactPosition", "ContactFax", "ContactMobileNo"},
                       {{1, "C100", "O'Neil", "Pat", "Mr", "555-0100", "Buyer, parts", Null, "555-0199"},
                        {2, "C200", QString::fromUtf8("Grüß"), QString::fromUtf8("Renée"), Null, Null, Null, Null, Null},
                        {5, "C100", "Lee", Null, Null, Null, Null, Null, Null}});
        db::insertRows(c, "tblDepartments", {"DepartmentID", "DepartmentName"}, {{0, "Shipping"}, {1, "Receiving"}});
        db::insertRows(c, "tblDeptHours", {"DeptHourID", "CustNo", "Dept", "Shifts", "Hours", "Days"},
                       {{1, "C100", "Shipping", 2.0, 7.5, 5.0}, {2, "C100", "Receiving", Null, Null, Null}});
        db::insertRows(c, "tblApplications", {"ApplicationID", "ApplicationName"},
                       {{0, "Warehouse"}, {1, QString::fromUtf8("Cold storage – freezer")}});
        db::insertRows(c, "tblTechnicians", {"TechnicianID", "TechnicianName", "CustNo"}, {{0, "Sam Lee", "C100"}});
        db::insertRows(c, "tblTruck",
                       {"TruckID", "SerialNumber", "CustNo", "CustomerSerialNo", "FleetNo", "XwIDcode", "MakeCode",
                        "ModelNo", "DateAcquired", "HourMeter", "ModelYear", "CapacityCode", "Voltage", "ShiftCode",
                        "WarrStartDate", "LeaseExpirationDate", "DriveTireMarking", "SteerTireMarking", "SideShift",
                        "ExtParkingBrake", "PMStartingDate", "Basic", "WarantyDesc", "PMServiceIntervalC",
                        "UsagePercent", "PMType", "WO", "MainChain"},
                       {{1, "SN-1", "C100", "U7", "F-77", "X1", "TV", "FG25", at(2004, 3, 5), 1234.5, 2003, 5000, "48", 2,
                         at(1998, 11, 24, 14, 5), Null, 1, Null, 0, 1, at(2004, 3, 5), 3, "2 yr, parts", 250.0, 50.0,
                         "A", "W-1", "Chain of 24 links, 5/8 inch pitch"},
                        {2, "SN-2", "C200", Null, Null, Null, Null, Null, at(1899, 12, 30), Null, Null, Null, Null, Null,
                         at(1899, 12, 30, 14, 5), Null, Null, Null, Null, Null, at(1899, 12, 30), Null, Null, Null, Null,
                         Null, Null, Null},
                        {3, Null, "C300", Null, Null, Null, Null, "E30", Null, 10.25, 2019, Null, Null, Null, Null, Null,
                         Null, Null, Null, Null, Null, Null, Null, Null, Null, Null, Null, Null}});
        db::insertRows(c, "tblAttachment",
                       {"AttachmentID", "AttachDesc", "AttachBrandId", "AttachSerialNo", "AttachmentType", "SerialNumber",
                        "CustSerialNo"},
                       {{0, "Side shifter", "TV", "AT-9", "SS", "SN-1", "U7"},
                        {1, "Fork positioner", Null, Null, "FP", "SN-2", Null}});
        db::insertRows(c, "tblWarranty", {"WarrantyID", "WarrantyCode", "Warranty"}, {{0, "W2", "Two years"}});
        // W-3 has no summary row, W-4 has no customer, and only W-1 has a unid, so UnidKey fills
        // the others with their WOId.
        db::insertRows(c, "worec1",
                       {"WOId", "WONbr", "Status", "JobType", "JobCode", "Desc", "CurMeter", "Comments", "WODate",
                        "WODateO", "CustNo", "CustUNo", "SerialNo", "tech", "mchnge", "wokey", "unid", "AcqCost"},
                       {{1, "W-1", "OPEN", "PM", "PM250", "250 hour", 1234.5, "two summaries, one kept", at(2004, 3, 5),
                         at(2004, 3, 6, 9, 30), "C100", "U7", "SN-1", "Sam", "N", "k1", 41, 9.5},
                        {2, "W-2", "CLOSED", "RP", "BRK", "Brakes", 10.0, Null, Null, Null, "C200", Null, Null, Null,
                         Null, Null, Null, Null},
                        {3, "W-3", "OPEN", Null, Null, "no summary", Null, Null, Null, Null, "C300", Null, Null, Null,
                         Null, Null, Null, Null},
                        {4, "W-4", "OPEN", "RP", Null, "no customer", 2.0, Null, at(2005, 7, 1), Null, Null, Null, "SN-9",
                         Null, Null, Null, Null, Null}});
        // W-1 has two summaries, and SummaryID 7 is the one kRowLosses drops. W-3 has none.
        db::insertRows(c, "summary",
                       {"SummaryID", "WOId", "WONbr", "truckmodel", "Serial", "Labor", "Travel", "Transport",
                        "Environment", "Misc", "PM", "Abuse", "Parts", "SHOPSERVICE", "Tax", "Total", "CUSTU#", "wokey"},
                       {{5, 1, "W-1", "FG25", "SN-1", 10.0, Null, Null, Null, Null, Null, Null, Null, Null, Null, 10.0,
                         "U7", "k5"},
                        {7, 1, "W-1", "FG25", "SN-1", 90.0, 12.35, 0.0, 1.5, 0.0, 0.0, 0.0, 200.25, 3.0, 16.02, 323.12,
                         "U7", Null},
                        {6, 2, "W-2", Null, "SN-2", 45.0, Null, Null, Null, Null, Null, Null, 20.0, Null, Null, 65.0,
                         "X", Null},
                        {8, 4, "W-4", "E30", "SN-9", 1.1, Null, Null, Null, Null, Null, Null, Null, Null, Null, 1.1, Null,
                         Null}});
        // LaborId 2 names WOId 99, which no work order has, so linkTarget() gives "(none)" and the
        // row is expected lost.
        db::insertRows(c, "labor",
                       {"LaborId", "WOId", "RHRate", "Reghours", "RHExt", "OTHRate", "OTHours", "OTHExt", "UNID",
                        "CustNo", "dclosed", "wokey"},
                       {{1, 1, 45.0, 2.0, 90.0, 67.5, 0.5, 33.75, "41", "C100", 0.0, "k1"},
                        {2, 99, 45.0, 1.0, 45.0, Null, Null, Null, Null, "C900", Null, Null},
                        {3, 4, 50.0, 1.25, 62.5, Null, Null, Null, Null, Null, 1.0, Null}});
        // WOPartId 2 names WOId 77, which no work order has.
        db::insertRows(c, "parts",
                       {"WOPartId", "WOId", "PartNbr", "Component", "PartInfo", "Qty", "Price", "ExtCost", "UNID",
                        "CustNo", "dclosed", "WONbr", "Total"},
                       {{1, 2, "0012345", "BR", "Brake shoe", 2.0, 10.0, 20.0, Null, "C200", at(2004, 3, 5, 16, 45),
                         "W-2", 20.0},
                        {2, 77, "0099999", Null, "orphan", 1.0, 0.1, 0.1, Null, Null, Null, Null, Null},
                        {3, 4, "0077777", Null, QString::fromUtf8("Filter ’oil’"), 1.0, 12.5, 12.5, Null, Null, Null,
                         Null, Null}});
        db::insertRows(c, "JobCode", {"JobCodeId", "JobCode", "Description"},
                       {{0, "PM250", "250 hour service"}, {1, "MISC", Null}});
        db::insertRows(c, "QUOTE",
                       {"QUOTEID", "QUOTENUM", "CustNo", "MODEL", "TERM", "MINHR", "MAXHR", "QTY", "HD_Y", "LBRATE",
                        "ATTACH", "DTIRCOST", "QT_DATE"},
                       {{1, "Z-1", "C100", "FG25", 36.0, 1000.0, Null, 2.0, "Y", 45.0, " side shifter", 312.4,
                         at(2004, 3, 5, 14, 5, 33, 500)},
                        {2, "Z-2", "C200", Null, Null, Null, Null, Null, Null, Null, Null, Null, Null}});
        db::insertRows(c, "QuoteIndex",
                       {"XwQuoteID", "ACCOUNT #", "Quote #", "Quote Date", "Contact Date", "Contact Type", "Status",
                        "CustName", "Truck s/n", "TransChrg", "TravelChrg", "Parts", "Labor", "ServZone"},
                       {{3, "C100", "266000001", at(2004, 3, 5), at(2004, 3, 19, 9, 0), 1, 0, "Acme, Inc.", "SN-1", 0.0,
                         12.35, 200.25, 90.0, 2},
                        {8, "C200", "266000002", at(2005, 1, 2), at(1899, 12, 30), Null, 1,
                         QString::fromUtf8("Café Müller’s"), Null, Null, Null, Null, Null, Null}});
        db::insertRows(c, "Quotes", {"XwQuoteID", "LineItem", "Part #", "Description", "Qty", "Price"},
                       {{3, 10, Null, "Title: brakes", 1.0, 0.0},
                        {3, 11, Null, "Truck: FG25 | SN-1", 1.0, 0.0},
                        {3, 12, "0012345", "two\r\nlines", 2.0, 10.0},
                        {3, 13, "0099999", "Brake shoe, front", 1.5, 19.99},
                        {3, 14, "N-1", QString::fromUtf8("Note: é ’ € ") + omega, Null, Null},
                        {8, 1, "P-2", "  leading blanks", 3.0, 4.5}});
    }

    // One snapshot per carrier table, keyed by table name.
    QMap<QString, Snapshot> snapshot(const QSqlDatabase& c) const
    {
        QMap<QString, Snapshot> all;
        for (const Carrier& t : kCarriers)
            all[t.table] = read(c, t.table);
        return all;
    }

    // An import of the folder as one opening of the import window: every group and sub-table,
    // Append; the amounts question answered No, the duplicate question Yes (skip).
    void importAll(QList<fakes::FakeMessageBoxes::Box>& boxes, QStringList& log)
    {
        // Earlier boxes are cleared so each run's record is its own. The queued answers go to the
        // questions in the order asked: No to the amounts question, Yes (skip) to the duplicate
        // question.
        m_fakes->messages.clear();
        m_fakes->messages.answer({Answer::No, Answer::Yes});
        ImportSession session(m_dst);
        frmallimp::speakFor(session);
        session.folder = folder() + "/";
        // All five groups, with the sub-tables that ImportRun::subTables() picks for them.
        const ImportRun::Groups groups = {true, true, true, true, true};
        const platform::Outcome<bool> told = ImportRun(session).run(groups, ImportRun::subTables(groups), false);
        // The boxes the run returned are shown through platform::msgBoxes(), so with the fakes in
        // place they join the record read two lines below.
        platform::msgBoxes(told.boxes);
        const bool completed = told.result;
        boxes = m_fakes->messages.boxes();
        // On failure, the message shows every box text, joined with " / ".
        QVERIFY2(completed, qPrintable(m_fakes->messages.texts().join(" / ")));
        // The log lies in the data folder set in initTestCase. It is decoded as Windows-1252 and
        // split on CR LF with empty pieces dropped. secondImportOnlyLogs expects the second run's
        // log to begin with the first run's log.
        QFile f(QDir(platform::dataFolder()).filePath("import.log"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        log = platform::windows1252::decode(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
    }

    // Looks up "table.column" without case and returns the first entry that holds it. index
    // receives the column's position in that entry, which selects its Copy source from the from
    // list.
    static const ColumnLoss* columnLoss(const QString& table, const QString& column, int* index = nullptr)
    {
        for (const ColumnLoss& l : kColumnLosses)
            for (int i = 0; i < l.columns.size(); ++i)
                if (l.columns[i].compare(table + "." + column, Qt::CaseInsensitive) == 0) {
                    if (index)
                        *index = i;
                    return &l;
                }
        return nullptr;
    }

    // The field layout ("column,width,type") that carries a column of a comma file; empty if none.
    static QString layoutOf(const QString& table, const QString& column)
    {
        // Pipe tables and other carriers are skipped. Items are read from index 1, and the first
        // layout whose name matches wins. A name may carry a table prefix, such as "worec1.WONbr"
        // in WO.txt, and then it matches only that table.
        for (const Carrier& t : kCarriers) {
            if (t.table != table || t.file.isEmpty())
                continue;
            clsArrayList list = basAutoMappings::exchangeFile(t.file)->map();
            for (int i = 1; i < list.Count(); ++i) {
                const QString layout = list.GetItem(i).toString();
                QString name = layout.section(',', 0, 0);
                if (name.contains('.')) {
                    if (name.section('.', 0, 0).compare(table, Qt::CaseInsensitive) != 0)
                        continue;
                    name = name.section('.', 1);
                }
                if (name.compare(column, Qt::CaseInsensitive) == 0)
                    return layout;
            }
        }
        return {};
    }

    // What a link column names: the work order's number, the proposal's number.
    static QString linkTarget(const QMap<QString, Snapshot>& tables, const QString& table, const QVariant& key)
    {
        // Quotes rows name a QuoteIndex row through XwQuoteID, and the text returned is its "Quote
        // #". Any other link is a WOId, followed to worec1's WONbr. A key no row has gives
        // "(none)". The lookup uses the tables passed in, so each database's links resolve against
        // its own keys.
        const bool proposal = table.compare("Quotes", Qt::CaseInsensitive) == 0;
        const Snapshot& s = tables[proposal ? "QuoteIndex" : "worec1"];
        const int k = s.column(proposal ? "XwQuoteID" : "WOId");
        const int n = s.column(proposal ? "Quote #" : "WONbr");
        for (const QVariantList& r : s.rows)
            if (!r[k].isNull() && r[k].toLongLong() == key.toLongLong())
                return r[n].toString();
        return "(none)";
    }

    // A row without its keys, its links followed.
    static QString rendered(const QMap<QString, Snapshot>& tables, const Snapshot& s, const QVariantList& row)
    {
        // Key columns are left out and links show the number they name, such as "WOId->W-1". This
        // lets a source row and an imported row compare equal although their keys differ.
        QStringList values;
        for (int i = 0; i < int(s.table->columns.size()); ++i) {
            const db::Column& c = s.table->columns[size_t(i)];
            const ColumnLoss* l = columnLoss(s.table->name, c.name);
            if (l && l->loss == Loss::Key)
                continue;
            if (l && l->loss == Loss::Link)
                values << c.name + "->" + linkTarget(tables, s.table->name, row[i]);
            else
                values << c.name + "=" + render(c, row[i]);
        }
        return values.join(" | ");
    }

    // The loss a column of a table meets: listed for the column, else by the field that carries it.
    static Loss lossOf(const Snapshot& s, int i, int* copyIndex)
    {
        // A column listed in kColumnLosses comes first. Otherwise a pipe table's loss depends on
        // the column type, and a comma file's loss on the last character of its layout. A type D
        // of width 8 is ShortDate.
        const db::Column& c = s.table->columns[size_t(i)];
        if (const ColumnLoss* l = columnLoss(s.table->name, c.name, copyIndex))
            return l->loss;
        const bool pipe = std::any_of(kCarriers.begin(), kCarriers.end(),
                                      [&](const Carrier& t) { return t.table == s.table->name && t.file.isEmpty(); });
        if (pipe)
            return isText(c) ? Loss::PipeText : c.type == db::ColumnType::DateTime ? Loss::PipeDate : Loss::PipeValue;
        const QString layout = layoutOf(s.table->name, c.name);
        // A column that no layout carries gives 0 and reaches the default.
        switch (layout.isEmpty() ? 0 : layout.back().unicode()) {
        case 'A': return Loss::CommaText;
        case 'N': return Loss::Number;
        case 'B': return Loss::YesNo;
        case 'D': return layout.section(',', 1, 1) == "8" ? Loss::ShortDate : Loss::LongDate;
        default:
            // The column is recorded in unlisted() and expected as Null.
            unlisted() << s.table->name + "." + c.name;
            return Loss::Absent;
        }
    }

    // The source row as the importing database should hold it.
    static QVariantList expectedRow(const QMap<QString, Snapshot>& tables, const Snapshot& s, const QVariantList& row)
    {
        // A copy of the source row, changed column by column. Each kind used is recorded in
        // applied() for lossesAreListed.
        QVariantList out = row;
        const int columns = int(s.table->columns.size());
        for (int i = 0; i < columns; ++i) {
            const db::Column& c = s.table->columns[size_t(i)];
            QVariant& v = out[i];
            int copyIndex = 0;
            const Loss loss = lossOf(s, i, &copyIndex);
            applied().insert(int(loss));
            switch (loss) {
            case Loss::CommaText: v = commaText(c, v); break;
            case Loss::Number: v = v.isNull() ? QVariant(0.0) : v; break;
            case Loss::ShortDate: v = shortDate(v); break;
            case Loss::LongDate: v = v.isNull() ? at(2000, 1, 1) : toSecond(v); break;
            case Loss::PipeDate: v = toSecond(v); break;
            case Loss::PipeValue: break;
            // Null or 0 becomes 0, and any other number becomes 1. The column type decides how it
            // renders.
            case Loss::YesNo: v = !v.isNull() && v.toDouble() != 0 ? 1 : 0; break;
            case Loss::PipeText:
                if (v.isNull())
                    v = i + 1 == columns ? Null : QVariant(""); // an empty last piece is no piece
                else
                    v = codePage(v.toString()).remove(QRegularExpression("^ +"));
                break;
            case Loss::Key:
            case Loss::Link: break; // compared apart
            case Loss::Absent: v = Null; break;
            case Loss::Copy: {
                // copyIndex is the column's place in its entry, so summary.Serial takes
                // worec1.SerialNo and summary.CUSTU# takes worec1.CustUNo.
                const QString from = columnLoss(s.table->name, c.name)->from[copyIndex];
                QVariant source;
                if (from.contains('.')) { // a column of the work order the summary belongs to
                    const Snapshot& wo = tables["worec1"];
                    // If no work order has the summary's WOId, source stays invalid and
                    // commaText() leaves it invalid, so it renders as NULL.
                    for (const QVariantList& w : wo.rows)
                        if (w[wo.column("WOId")].toLongLong() == row[s.column("WOId")].toLongLong())
                            source = w[wo.column(from.section('.', 1))];
                } else {
                    // A column of the same row: tblRates.CustNo from its own CustNo,
                    // tblTruck.FleetNo from CustomerSerialNo.
                    source = row[s.column(from)];
                }
                v = commaText(c, source);
                break;
            }
            // The serial goes through the comma-text losses first, and only an empty result
            // becomes "NotFound". W-2's Null SerialNo is such a case.
            case Loss::NotFound: v = commaText(c, v).isNull() ? QVariant("NotFound") : commaText(c, v); break;
            // A Null unid takes the row's WOId. For example, W-2 expects 2.
            case Loss::UnidKey: v = v.isNull() ? row[s.column("WOId")] : v; break;
            case Loss::DateAsText: {
                const QDateTime d = QDateTime::fromString(v.toString(), "MM/dd/yyyy");
                // Null gives "1/1/2000", "03/05/2004" gives "3/5/2004", and "soon" fails
                // MM/dd/yyyy and gives "1/1/2100".
                v = v.isNull() ? "1/1/2000" : d.isValid() ? d.toString("M/d/yyyy") : "1/1/2100";
                break;
            }
            }
        }
        return out;
    }

    // The kinds of loss the comparison applied, and columns no field carries that are not listed.
    static QSet<int>& applied()
    {
        // Static, so the kinds recorded while the firstImport rows run are still present when
        // lossesAreListed runs.
        static QSet<int> kinds;
        return kinds;
    }
    static QStringList& unlisted()
    {
        static QStringList columns;
        return columns;
    }

    // A row is dropped when any entry for its table matches. A column the table lacks gives -1 and
    // skips the entry.
    static bool lost(const Snapshot& s, const QVariantList& row)
    {
        for (const RowLoss& l : kRowLosses) {
            const int i = s.column(l.column);
            if (l.table == s.table->name && i >= 0 && render(s.table->columns[size_t(i)], row[i]) == render(s.table->columns[size_t(i)], l.value))
                return true;
        }
        return false;
    }

    // Sorted, so the order in which the backend returned rows does not matter. Equal rows stay as
    // separate entries, so duplicates are counted.
    static QStringList renderedRows(const QMap<QString, Snapshot>& tables, const Snapshot& s)
    {
        QStringList rows;
        for (const QVariantList& r : s.rows)
            rows << rendered(tables, s, r);
        rows.sort();
        return rows;
    }

    // Every column including keys, as stored. secondImport uses it to check that the second run
    // left earlier rows and their keys untouched.
    static QStringList withKeys(const Snapshot& s)
    {
        QStringList rows;
        for (const QVariantList& r : s.rows) {
            QStringList values;
            for (int i = 0; i < r.size(); ++i)
                values << render(s.table->columns[size_t(i)], r[i]);
            rows << values.join(" | ");
        }
        rows.sort();
        return rows;
    }

private slots:
    void initTestCase()
    {
        // The target always uses the backend the run does not use, so the files are read by the
        // other driver. The whole case is skipped if that backend is unavailable.
        const db::Backend other =
            TestDatabase::backend() == db::Backend::PostgreSQL ? db::Backend::SQLite : db::Backend::PostgreSQL;
        QString why;
        if (!TestDatabase::available(other, &why))
            QSKIP(qPrintable("the other backend is missing: " + why));
        // The fakes are in place before the export, so every message box from here on is recorded
        // rather than shown.
        m_fakes = std::make_unique<fakes::ScopedFakes>();
        QVERIFY(QDir(m_dir.path()).mkpath("exchange"));
        QVERIFY(QDir(m_dir.path()).mkpath("data"));
        // import.log is written in this data folder, and importAll() reads it from here.
        platform::setDataFolder(m_dir.filePath("data"));

        m_source = std::make_unique<TestDatabase>();
        m_target = std::make_unique<TestDatabase>(other);
        m_src = m_source->open("roundtrip-source");
        m_dst = m_target->open("roundtrip-target");
        fill(m_src);
        m_sourceRows = snapshot(m_src);

        // The export takes every group and every sub-table file name, with Replace, so the folder
        // holds only files of this source.
        ExportRun exportRun(m_src, folder());
        QStringList entries;
        for (const basAutoMappings::SubTable& t : basAutoMappings::subTables())
            entries << t.fileName;
        platform::msgBoxes(exportRun.run({true, true, true, true, true}, entries, ExportRun::Mode::Replace));
        m_exportBoxes = m_fakes->messages.boxes();

        importAll(m_firstBoxes, m_firstLog);
        // A failed first import stops here, before any snapshot of the target is taken.
        if (QTest::currentTestFailed())
            return;
        m_firstRun = snapshot(m_dst);
        // The same folder is imported again into the target that already holds the first run's
        // rows.
        importAll(m_secondBoxes, m_secondLog);
        if (QTest::currentTestFailed())
            return;
        m_secondRun = snapshot(m_dst);
    }

    void cleanupTestCase()
    {
        m_src = m_dst = QSqlDatabase();
        m_source.reset();
        m_target.reset();
        platform::setDataFolder({});
        m_fakes.reset();
    }

    // The export asks nothing; the first import asks the amounts question (a rate of 45) and the
    // duplicate question (a customer's second rate line), and nothing else.
    void questions()
    {
        // The boxes recorded so far all come from the export, and there must be none.
        QCOMPARE(m_exportBoxes.size(), 0);
        // Both runs must ask the same two questions in the same order. Each is compared by title
        // plus the first line of its text.
        for (const auto* run : {&m_firstBoxes, &m_secondBoxes}) {
            QStringList titles;
            for (const auto& b : *run)
                titles << b.title + ": " + b.text.section("\r\n", 0, 0);
            QCOMPARE(titles, QStringList({"Torvan Suite Import: Warning - The importing amounts have no decimal indication.",
                                          "DUPLICATE FOUND: The current record that is being imported has a duplicate "
                                          "record already existing within your database."}));
        }
    }

    // One data row per carrier table.
    void firstImport_data()
    {
        QTest::addColumn<QString>("table");
        for (const Carrier& t : kCarriers)
            QTest::newRow(qPrintable(t.table)) << t.table;
    }

    // Equal to the source but for the losses listed above.
    void firstImport()
    {
        QFETCH(QString, table);
        const Snapshot& source = m_sourceRows[table];
        // Keeps the source's table pointer and clears the rows, so the expected rows render with
        // the same columns.
        Snapshot expected = source;
        expected.rows.clear();
        for (const QVariantList& r : source.rows)
            if (!lost(source, r))
                expected.rows << expectedRow(m_sourceRows, source, r);
        QStringList want = renderedRows(m_sourceRows, expected);
        for (const RowGain& g : kRowGains) {
            if (g.table != table)
                continue;
            QVariantList row;
            for (const db::Column& c : source.table->columns)
                row << g.values.value(c.name);
            // Gains render with the source snapshot's columns, and their links show "(none)".
            want << rendered(m_sourceRows, source, row);
        }
        want.sort();
        QCOMPARE(renderedRows(m_firstRun, m_firstRun[table]), want);
    }

    void secondImport_data() { firstImport_data(); }

    // Nothing changes but what the Parts copy again.
    void secondImport()
    {
        QFETCH(QString, table);
        const Snapshot& before = m_firstRun[table];
        const Snapshot& after = m_secondRun[table];
        const auto again = std::find_if(kAgain.begin(), kAgain.end(), [&](const Again& a) { return a.table == table; });
        QStringList want = renderedRows(m_firstRun, before);
        if (again != kAgain.end() && !again->emptyColumn.isEmpty()) {
            for (const QVariantList& r : before.rows)
                if (again->emptyColumn == "*" || r[before.column(again->emptyColumn)].isNull())
                    want << rendered(m_firstRun, before, r);
            want.sort();
        }
        QCOMPARE(renderedRows(m_secondRun, after), want);
        if (again == kAgain.end())
            QCOMPARE(withKeys(after), withKeys(before));
        else if (again->keysKept)
            for (const QString& row : withKeys(before))
                QVERIFY2(withKeys(after).contains(row), qPrintable(row));
    }

    // The log is appended to, not replaced. The second run adds lines after the whole first log,
    // and exactly one of the new lines ends with "Now Importing Cust.txt".
    void secondImportOnlyLogs()
    {
        QVERIFY(m_secondLog.size() > m_firstLog.size());
        QCOMPARE(m_secondLog.mid(0, m_firstLog.size()), m_firstLog);
        QVERIFY(m_secondLog.mid(m_firstLog.size()).filter(QRegularExpression("Now Importing Cust.txt$")).size() == 1);
    }

    // After the comparisons: every loss they applied is listed with its reason, on columns that exist.
    void lossesAreListed()
    {
        // Each listed "table.column" must name a table and a column in the schema. A mistyped
        // entry fails here instead of matching nothing.
        for (const ColumnLoss& l : kColumnLosses)
            for (const QString& c : l.columns)
                QVERIFY2(db::findTable(c.section('.', 0, 0))->column(c.section('.', 1)), qPrintable(c));
        QSet<int> listed;
        for (const FieldLoss& l : kFieldLosses)
            listed << int(l.loss);
        for (const ColumnLoss& l : kColumnLosses)
            listed << int(l.loss);
        // Each kind that expectedRow() recorded must have a reason in one of the two lists.
        for (int kind : applied())
            QVERIFY2(listed.contains(kind), qPrintable(QString("loss %1 has no reason listed").arg(kind)));
    }
};

} // namespace

XW_TEST_MAIN(tst_ExchangeRoundTrip, true)
#include "tst_ExchangeRoundTrip.moc"
