/*
 * Runs each table's converter end to end. The fixture writes a source file, only that table's box
 * is ticked, the run goes against a fresh test database, and then the table's rows and its
 * duplicate log are compared. init builds a new TestPlace for every test function and data row,
 * and cleanup drops it, so the database, the doubles and the data folder never carry over.
 * copies() covers one table per data row. refusedValueEndsTheRun checks the message and the undo
 * when a value is refused. workOrders runs both converters of the work-order file at once, with
 * renamed source columns, summary joins and line tables.
 */
#include "TestMain.h"

#include "ConversionFixture.h"

#include "Converters.h"

#include "db/Sql.h"
#include "fakes/ScopedFakes.h"
#include "platform/Folders.h"
#include "platform/ProgramTitle.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

using namespace conversionfixture;
using VM = QVariantMap;
using Rows = QList<VM>;

// What each table's converter copies: its test columns, the log line, the keys and the columns,
// table by table; and the work orders with their lines.
class tst_TableConverters : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestPlace> m_place;
    // Opened from m_place's database in init. cleanup clears it before resetting m_place, so no
    // handle outlives the TestPlace that owns the database.
    QSqlDatabase m_conn;

    // The duplicate log's path for a table in this test's data folder.
    QString log(const QString& table) const { return m_place->log(table); }
    // Empty when no message box was shown; it is used as the failure text when a conversion
    // returns false.
    QString message() const { return m_place->message(); }

    // Each row is inserted on its own with its own keys, so present rows that name different
    // columns can be mixed in one list.
    void insert(const QString& table, const Rows& rows)
    {
        for (const VM& r : rows)
            db::insertRows(m_conn, table, r.keys(), {r.values()});
    }

    // Midnight, so the stored value reads back as "yyyy-MM-dd 00:00" in the expected rows.
    static QDateTime at(int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0)); }

private slots:
    // Set once before any test, because the message boxes the run shows are titled with it.
    void initTestCase() { platform::setProgramTitle("TorvanSuite"); }

    // Every test function and every data row gets a fresh database and data folder.
    void init()
    {
        m_place = std::make_unique<TestPlace>();
        m_conn = m_place->tdb.open();
    }

    void cleanup()
    {
        m_conn = {};
        m_place.reset();
    }

    // One table each: rows present before, the source rows, what the table holds after and the
    // lines of its duplicate log (none: no log file at all).
    void copies_data()
    {
        // The table whose box alone is ticked; the fixture builds its source with the shared
        // table's columns.
        QTest::addColumn<QString>("table");
        QTest::addColumn<Rows>("present");
        QTest::addColumn<Rows>("sourceRows");
        // The columns, and their order, that rows() joins with "|" for the comparison.
        QTest::addColumn<QStringList>("columns");
        // Sorted in copies() before the comparison, because rows() returns its lines sorted.
        QTest::addColumn<QStringList>("after");
        // Empty means no file may appear in the data folder at all.
        QTest::addColumn<QStringList>("logged");
        // Five characters repeated 600 times make 3,000 characters, some outside ASCII, to show
        // that a long text arrives whole and is not cut.
        const QString longText = QString::fromUtf8("Ré’€ ").repeated(600);

        // Nothing is read, so no row is copied and no log file is made.
        QTest::newRow("empty source") << "Quote" << Rows{} << Rows{} << QStringList{"QUOTENUM"} << QStringList{}
                                      << QStringList{};
        // "RENTAL" matches the present "Rental" ignoring case and is logged in the source's own
        // spelling. "Food" gets key 6, one past the largest present key 5, and its source key 2 is
        // dropped.
        QTest::newRow("applications: other case present, keys after the largest")
            << "tblApplications" << Rows{{{"ApplicationID", 5}, {"ApplicationName", "Rental"}}}
            << Rows{{{"ApplicationID", 1}, {"ApplicationName", "RENTAL"}}, {{"ApplicationID", 2}, {"ApplicationName", "Food"}}}
            << QStringList{"ApplicationID", "ApplicationName"} << QStringList{"5|Rental", "6|Food"}
            << QStringList{"Duplicate key: ApplicationName value: RENTAL"};
        // An empty table starts at key 1. The second "Shop" finds the first one copied in the same
        // run and uses no key, so "Office" gets 2.
        QTest::newRow("departments: from 1, the same name twice in a run")
            << "tblDepartments" << Rows{}
            << Rows{{{"DepartmentID", 7}, {"DepartmentName", "Shop"}}, {{"DepartmentID", 8}, {"DepartmentName", "Shop"}},
                    {{"DepartmentID", 9}, {"DepartmentName", "Office"}}}
            << QStringList{"DepartmentID", "DepartmentName"} << QStringList{"1|Shop", "2|Office"}
            << QStringList{"Duplicate key: DepartmentName value: Shop"};
        // The test uses both columns together. Only C1001 with Shop matches the present row; C1001
        // with Office and C1002 with Shop are new and get keys 4 and 5 after the present 3. The
        // log joins both values with a comma and no space.
        QTest::newRow("department hours: account and department together")
            << "tblDeptHours" << Rows{{{"DeptHourID", 3}, {"CustNo", "C1001"}, {"Dept", "Shop"}}}
            << Rows{{{"CustNo", "C1001"}, {"Dept", "Shop"}, {"Shifts", 2.0}},
                    {{"CustNo", "C1001"}, {"Dept", "Office"}, {"Shifts", 1.0}, {"Hours", 8.5}, {"Days", 5.0}},
                    {{"CustNo", "C1002"}, {"Dept", "Shop"}, {"Hours", 10.0}}}
            << QStringList{"DeptHourID", "CustNo", "Dept", "Shifts", "Hours", "Days"}
            << QStringList{"3|C1001|Shop|NULL|NULL|NULL", "4|C1001|Office|1|8.5|5", "5|C1002|Shop|NULL|10|NULL"}
            << QStringList{"Duplicate key: CustNo, Dept value: C1001,Shop"};
        // The second C1 row matches the first one copied in this run. The quote in C'2 is copied
        // as it stands. Source keys 9 to 11 give way to 1 and 2.
        QTest::newRow("rates: every column; a second row of an account in the run")
            << "tblRates" << Rows{}
            << Rows{{{"RateId", 9}, {"CustNo", "C1"}, {"RHRate", 55.5}, {"OTHRate", 80.0}, {"TravelRate", 40.0},
                     {"ZoneCost", 10.0}, {"MileageCost", 0.55}, {"TransportCost", 75.0}, {"EnvRate", 2.5},
                     {"SHOPSERVICERATE", 3.0}},
                    {{"RateId", 10}, {"CustNo", "C1"}, {"RHRate", 60.0}},
                    {{"RateId", 11}, {"CustNo", "C'2"}, {"RHRate", 61.0}}}
            << QStringList{"RateId", "CustNo", "RHRate", "OTHRate", "TravelRate", "ZoneCost", "MileageCost",
                           "TransportCost", "EnvRate", "SHOPSERVICERATE"}
            << QStringList{"1|C1|55.5|80|40|10|0.55|75|2.5|3", "2|C'2|61|NULL|NULL|NULL|NULL|NULL|NULL|NULL"}
            << QStringList{"Duplicate key: CustNo value: C1"};
        // The log names CustNo before TechnicianName, in the converter's order and not the order
        // of the row's columns. Bob of C2 and O'Neil of C1 each differ in one test column, so both
        // are copied.
        QTest::newRow("technicians: logged account first")
            << "tblTechnicians" << Rows{{{"TechnicianID", 1}, {"TechnicianName", "Bob"}, {"CustNo", "C1"}}}
            << Rows{{{"TechnicianName", "Bob"}, {"CustNo", "C1"}}, {{"TechnicianName", "Bob"}, {"CustNo", "C2"}},
                    {{"TechnicianName", "O'Neil"}, {"CustNo", "C1"}}}
            << QStringList{"TechnicianID", "TechnicianName", "CustNo"} << QStringList{"1|Bob|C1", "2|Bob|C2", "3|O'Neil|C1"}
            << QStringList{"Duplicate key: CustNo, TechnicianName value: C1,Bob"};
        // The log spells its names as the converter's log list does, so letter case differs from
        // the column names. The skipped first row's AttachmentType "SS" never reaches the table,
        // which is why the present row still shows NULL.
        QTest::newRow("attachments: serial number and description together, every column")
            << "tblAttachment" << Rows{{{"AttachmentID", 1}, {"SerialNumber", "S1"}, {"AttachDesc", "Side shift"}}}
            << Rows{{{"SerialNumber", "S1"}, {"AttachDesc", "Side shift"}, {"AttachmentType", "SS"}},
                    {{"SerialNumber", "S1"}, {"AttachDesc", "Fork positioner"}, {"AttachmentType", "FP"},
                     {"AttachBrandId", "K"}, {"CustSerialNo", "U1"}, {"AttachSerialNo", "A-9"}},
                    {{"SerialNumber", "S2"}, {"AttachDesc", "Side shift"}}}
            << QStringList{"AttachmentID", "SerialNumber", "AttachmentType", "AttachDesc", "AttachBrandId", "CustSerialNo",
                           "AttachSerialNo"}
            << QStringList{"1|S1|NULL|Side shift|NULL|NULL|NULL", "2|S1|FP|Fork positioner|K|U1|A-9",
                           "3|S2|NULL|Side shift|NULL|NULL|NULL"}
            << QStringList{"Duplicate key: serialnumber, AttachDesc value: S1,Side shift"};
        // Code and text must both match: W1 with Full and W2 with Powertrain are new.
        QTest::newRow("warranties: code and text together")
            << "tblWarranty" << Rows{{{"WarrantyID", 1}, {"WarrantyCode", "W1"}, {"Warranty", "Powertrain"}}}
            << Rows{{{"WarrantyCode", "W1"}, {"Warranty", "Powertrain"}}, {{"WarrantyCode", "W1"}, {"Warranty", "Full"}},
                    {{"WarrantyCode", "W2"}, {"Warranty", "Powertrain"}}}
            << QStringList{"WarrantyID", "WarrantyCode", "Warranty"}
            << QStringList{"1|W1|Powertrain", "2|W1|Full", "3|W2|Powertrain"}
            << QStringList{"Duplicate key: warrantycode, warranty value: W1,Powertrain"};
        // The source's QUOTEID values 70 to 73 are dropped and the database gives 2 and 3 after
        // the present row's 1. The first source row duplicates the present one, so its BEGIN of
        // 900 never arrives. The second Q2 row for O'Hara matches the one copied just before it.
        QTest::newRow("ZARN quotes: number and account together, BEGIN as BEGIN_HOURS, keys by the database")
            << "Quote" << Rows{{{"QUOTENUM", "Q1"}, {"CustNo", "C1"}}}
            << Rows{{{"QUOTEID", 70}, {"QUOTENUM", "Q1"}, {"CustNo", "C1"}, {"BEGIN", 900.0}},
                    {{"QUOTEID", 71}, {"QUOTENUM", "Q1"}, {"CustNo", "C2"}, {"MODEL", "M"}, {"BEGIN", 1500.0},
                     {"LBRATE", 65.5}, {"PRINT_Y", "Y"}, {"QT_DATE", at(2001, 5, 6)}},
                    {{"QUOTEID", 72}, {"QUOTENUM", "Q2"}, {"CustNo", "O'Hara"}, {"TERM", 36.0}},
                    {{"QUOTEID", 73}, {"QUOTENUM", "Q2"}, {"CustNo", "O'Hara"}}}
            << QStringList{"QUOTEID", "QUOTENUM", "CustNo", "MODEL", "TERM", "BEGIN_HOURS", "LBRATE", "PRINT_Y", "QT_DATE"}
            << QStringList{"1|Q1|C1|NULL|NULL|NULL|NULL|NULL|NULL", "2|Q1|C2|M|NULL|1500|65.5|Y|2001-05-06 00:00",
                           "3|Q2|O'Hara|NULL|36|NULL|NULL|NULL|NULL"}
            << QStringList{"Duplicate key: quotenum, custno value: Q1,C1", "Duplicate key: quotenum, custno value: Q2,O'Hara"};
        // New keys count on from the present 11, so they are 12 and 13, and the source's 2 and 3
        // are dropped.
        QTest::newRow("job codes: code and description together")
            << "JobCode" << Rows{{{"JobCodeId", 11}, {"JobCode", "12"}, {"Description", "Brake service"}}}
            << Rows{{{"JobCodeId", 1}, {"JobCode", "12"}, {"Description", "Brake service"}},
                    {{"JobCodeId", 2}, {"JobCode", "12"}, {"Description", "Tires"}},
                    {{"JobCodeId", 3}, {"JobCode", "13"}, {"Description", "Brake service"}}}
            << QStringList{"JobCodeId", "JobCode", "Description"}
            << QStringList{"11|12|Brake service", "12|12|Tires", "13|13|Brake service"}
            << QStringList{"Duplicate key: jobcode, description value: 12,Brake service"};
        // The serial number alone is tested, so F1 for C2 is skipped even though its account
        // differs. "F'2" sorts first because the apostrophe comes before the digit 1.
        QTest::newRow("fork inspections: the serial number twice in a run")
            << "ForkInspection" << Rows{}
            << Rows{{{"SerialNumber", "F1"}, {"CustNo", "C1"}, {"Capacity", 2.5}, {"AngleRight", 1}, {"MeasuredLeft", 1.75}},
                    {{"SerialNumber", "F1"}, {"CustNo", "C2"}}, {{"SerialNumber", "F'2"}}}
            << QStringList{"SerialNumber", "CustNo", "Capacity", "AngleRight", "MeasuredLeft"}
            << QStringList{"F'2|NULL|NULL|NULL|NULL", "F1|C1|2.5|1|1.75"}
            << QStringList{"Duplicate key: serialnumber value: F1"};
        // A different Mfr does not make a second P1 new.
        QTest::newRow("dealer line items: the part number alone")
            << "DealerLineItems" << Rows{}
            << Rows{{{"Mfr", "TV"}, {"PartNum", "P1"}, {"Descrip", "Filter"}, {"Price", 12.5}},
                    {{"Mfr", "XX"}, {"PartNum", "P1"}}}
            << QStringList{"Mfr", "PartNum", "Descrip", "Price"} << QStringList{"TV|P1|Filter|12.5"}
            << QStringList{"Duplicate key: PartNum value: P1"};
        // The source P2 matches both present rows, P2 and p2, ignoring case; with two matches it
        // is copied as a third. The second P3 matches the P3 copied earlier in the run.
        QTest::newRow("dealer PM parts: held twice, copied as a third")
            << "DealerPMParts" << Rows{{{"PartNo", "P2"}}, {{"PartNo", "p2"}}}
            << Rows{{{"MFR", "TV"}, {"PartNo", "P2"}}, {{"PartNo", "P3"}, {"Descrip", "Belt"}, {"Price", 4.0}},
                    {{"PartNo", "P3"}}}
            << QStringList{"MFR", "PartNo", "Descrip", "Price"}
            << QStringList{"NULL|P2|NULL|NULL", "NULL|p2|NULL|NULL", "TV|P2|NULL|NULL", "NULL|P3|Belt|4"}
            << QStringList{"Duplicate key: PartNo value: P3"};
        // The repeated 10 with sub-code 1 is logged; 10 with sub-code 2 is new.
        QTest::newRow("job descriptions: code and sub-code together, a long text whole")
            << "ServJobs" << Rows{}
            << Rows{{{"JobCode", "10"}, {"JobSubCode", 1}, {"JobTitle", "Brakes"}, {"JobDescription", longText}},
                    {{"JobCode", "10"}, {"JobSubCode", 2}}, {{"JobCode", "10"}, {"JobSubCode", 1}}}
            << QStringList{"JobCode", "JobSubCode", "JobTitle", "JobDescription"}
            << QStringList{"10|1|Brakes|" + longText, "10|2|NULL|NULL"}
            << QStringList{"Duplicate key: jobcode, jobsubcode value: 10,1"};
        // Neither row matches another, so no log is written, and the missing values stay Null
        // rather than becoming empty text or zero.
        QTest::newRow("job descriptions: a Null sub-code or code stays Null")
            << "ServJobs" << Rows{}
            << Rows{{{"JobCode", "20"}, {"JobTitle", "Mast"}}, {{"JobSubCode", 3}, {"JobTitle", "No code"}}}
            << QStringList{"JobCode", "JobSubCode", "JobTitle"} << QStringList{"20|NULL|Mast", "NULL|3|No code"}
            << QStringList{};
        QTest::newRow("guide hours: a Null code stays Null")
            << "ServLabor" << Rows{} << Rows{{{"LaborHours", 1.5}}} << QStringList{"JobCode", "LaborHours"}
            << QStringList{"NULL|1.5"} << QStringList{};
        // The present A1 keeps its 2 hours; the source's 1.5 for A1 is skipped.
        QTest::newRow("guide hours: the code alone")
            << "ServLabor" << Rows{{{"JobCode", "A1"}, {"LaborHours", 2.0}}}
            << Rows{{{"JobCode", "A1"}, {"LaborHours", 1.5}}, {{"JobCode", "B2"}, {"LaborHours", 0.25}}}
            << QStringList{"JobCode", "LaborHours"} << QStringList{"A1|2", "B2|0.25"}
            << QStringList{"Duplicate key: jobcode value: A1"};
        // A converter without test columns copies every row, even one equal to a present row, and
        // writes no log.
        QTest::newRow("series templates: no test, the same row again")
            << "PMJobIndex" << Rows{{{"PMcode", "A"}, {"RepID", 3}, {"CreationTime", at(2003, 4, 5)}}}
            << Rows{{{"PMcode", "A"}, {"RepID", 3}, {"CreationTime", at(2003, 4, 5)}},
                    {{"PMcode", "B"}, {"RepID", 3}, {"CreationTime", at(2003, 4, 6)}, {"FuelType", 2}}}
            << QStringList{"PMcode", "RepID", "CreationTime", "FuelType"}
            << QStringList{"A|3|2003-04-05 00:00|NULL", "A|3|2003-04-05 00:00|NULL", "B|3|2003-04-06 00:00|2"}
            << QStringList{};
        QTest::newRow("series template parts: no test, the same row again")
            << "PMJobDefinition" << Rows{{{"RepID", 3}, {"CreationTime", at(2003, 4, 5)}, {"PartNo", "X"}}}
            << Rows{{{"RepID", 3}, {"CreationTime", at(2003, 4, 5)}, {"PartNo", "X"}}}
            << QStringList{"RepID", "CreationTime", "PartNo"}
            << QStringList{"3|2003-04-05 00:00|X", "3|2003-04-05 00:00|X"} << QStringList{};
    }
    void copies()
    {
        QFETCH(QString, table);
        QFETCH(Rows, present);
        QFETCH(Rows, sourceRows);
        QFETCH(QStringList, columns);
        QFETCH(QStringList, after);
        QFETCH(QStringList, logged);
        // Present rows go in before the run, so the copy counts its keys on from them.
        insert(table, present);
        // No left-out and no text columns, so each source column has the shared table's type.
        const QString path = writeSource(m_place->dir.filePath("source.mdb"), {source(table, sourceRows)});
        // Only this table's frame gets the file's path.
        QVERIFY2(convert(m_conn, {table}, {{boxOf(table).first, path}}), qPrintable(message()));
        after.sort();
        QCOMPARE(rows(m_conn, table, columns), after);
        const auto [frame, box] = boxOf(table);
        // The log file is named after the converter's log table, which is not always spelt like
        // the table.
        const QString logTable = conversion::frames()[frame].boxes[box].converter.logTable;
        // Not even an empty log file may be made when nothing is skipped.
        if (logged.isEmpty())
            QVERIFY(QDir(platform::dataFolder()).entryList(QDir::Files).isEmpty());
        else
            QCOMPARE(logLines(log(logTable)), logged);
    }

    // A value a destination column cannot take ends the run on every backend alike, naming the
    // table, the source row, the column and the value; the truck box is undone. Texts that read
    // as whole numbers, and blank ones, are taken.
    void refusedValueEndsTheRun_data()
    {
        QTest::addColumn<QVariant>("mastType"); // as the older truck file's text holds it
        QTest::addColumn<QString>("refusal");    // empty: copied
        QTest::addColumn<QStringList>("after");
        // A word cannot become a whole number.
        QTest::newRow("word") << QVariant("Triplex") << "it is not a whole number." << QStringList{};
        // Eleven digits are refused as too large for the column.
        QTest::newRow("too large") << QVariant("99999999999") << "it is too large for the column." << QStringList{};
        // The blanks around the digits are dropped and 3 is stored.
        QTest::newRow("number as text") << QVariant(" 3 ") << "" << QStringList{"SN-1|1", "SN-2|3"};
        // A blank text is stored as Null.
        QTest::newRow("blank") << QVariant("  ") << "" << QStringList{"SN-1|1", "SN-2|NULL"};
    }
    void refusedValueEndsTheRun()
    {
        QFETCH(QVariant, mastType);
        QFETCH(QString, refusal);
        QFETCH(QStringList, after);
        // MastType is made a text column, so the values reach the copy as texts; the first truck
        // always holds a plain "1".
        const QString path = writeSource(m_place->dir.filePath("trucks.mdb"),
                                         {source("tblTruck",
                                                 {{{"TruckID", 7}, {"SerialNumber", "SN-1"}, {"MastType", "1"}},
                                                  {{"TruckID", 8}, {"SerialNumber", "SN-2"}, {"MastType", mastType}}},
                                                 {}, {"MastType"})});
        const bool done = convert(m_conn, {"tblTruck"}, {{boxOf("tblTruck").first, path}});
        // Checked before the result: on a refusal "after" is empty, so SN-1, which was copied
        // before the refused row, has been undone as well.
        QCOMPARE(rows(m_conn, "tblTruck", {"SerialNumber", "MastType"}), after);
        if (refusal.isEmpty()) {
            QVERIFY2(done, qPrintable(message()));
            return;
        }
        QVERIFY(!done);
        // The row is named by the converter's log key and the row's value, and the refused text is
        // quoted as it was.
        QCOMPARE(message(), "-1\nConversion\nThe table tblTruck refuses the value \"" + mastType.toString()
                                + "\" of column MastType in the row serialnumber SN-2: " + refusal);
    }

    // Work orders are read joined to their summary rows: one without any is not copied; one with
    // two is copied once, with both, and its second joined row is logged. Lines follow under the
    // new keys; a work order found present keeps its lines out, and lines of none are never
    // copied. The job codes of the same file come first, in one run.
    void workOrders()
    {
        insert("WOREC1", {{{"WOId", 511}, {"WONbr", "W10"}}});
        insert("Labor", {{{"LaborId", 40}, {"WOId", 511}}});

        // The older program spelt some names in other letter case.
        SourceTable worec1 = source("WOREC1", {{{"WOId", 7}, {"WONbr", "W7"}, {"Status", "Open"}, {"Desc", "Brakes"},
                                                {"WODate", at(1999, 4, 5)}, {"unid", 17}, {"AcqCost", 1234.5},
                                                {"CustNo", "C1"}},
                                               {{"WOId", 8}, {"WONbr", "W8"}},
                                               {{"WOId", 9}, {"WONbr", "W'9"}},
                                               {{"WOId", 10}, {"WONbr", "W10"}}});
        // The table and two columns are renamed in other letter case, and the converter must still
        // find them.
        worec1.name = "worec1";
        for (Jet4Writer::Column& c : worec1.columns)
            if (c.name == "WONbr" || c.name == "CustNo")
                c.name = c.name == "WONbr" ? "WoNbr" : "custno";
        // Work order 7 has one summary row and 9 has two. 8 has none, 10 is already present and 99
        // is no work order.
        SourceTable summary = source("summary", {{{"SummaryID", 1}, {"WOId", 7}, {"WONbr", "W7"},
                                                  {"truckmodel", "ABCDEFGHIJKLMNOPQRST"}, {"Total", 99.5}, {"CUSTU#", "U7"}},
                                                 {{"SummaryID", 2}, {"WOId", 9}, {"WONbr", "W'9"}, {"truckmodel", "0123456789ABCDEF"}},
                                                 {{"SummaryID", 3}, {"WOId", 9}, {"WONbr", "W'9"}},
                                                 {{"SummaryID", 4}, {"WOId", 10}},
                                                 {{"SummaryID", 5}, {"WOId", 99}}});
        // The summary table's name is upper-cased too.
        summary.name = "SUMMARY";
        // Lines of 7 are copied; lines of 8 (not copied), of 10 (present) and of 99 (no work
        // order) are not.
        const SourceTable labor = source("Labor", {{{"WOId", 7}, {"RHRate", 55.0}, {"Reghours", 1.5}, {"dclosed", 36000.0}},
                                                   {{"WOId", 7}, {"RHRate", 60.0}},
                                                   {{"WOId", 8}, {"RHRate", 1.0}},
                                                   {{"WOId", 10}, {"RHRate", 2.0}},
                                                   {{"WOId", 99}, {"RHRate", 3.0}}});
        SourceTable parts = source("Parts", {{{"WOId", 7}, {"PartNbr", "P7"}, {"Qty", 2.0}, {"dclosed", at(2000, 1, 2)}},
                                             {{"WOId", 9}, {"PartNbr", "P9"}},
                                             {{"WOId", 99}, {"PartNbr", "orphan"}}});
        // Only the name's letter case changes.
        for (Jet4Writer::Column& c : parts.columns)
            if (c.name == "Total")
                c.name = "TOTAL";
        // Written first in the file; the statuses below show that job codes are also copied first.
        const SourceTable jobCodes = source("JobCode", {{{"JobCode", "12"}, {"Description", "Brake service"}}});
        const QString path = writeSource(m_place->dir.filePath("WO.MDB"), {jobCodes, worec1, summary, labor, parts});

        QStringList statuses;
        // Frame 3 holds both boxes. Job codes are converted before work orders even though the
        // list names WOREC1 first.
        QVERIFY2(convert(m_conn, {"WOREC1", "JobCode"}, {{3, path}}, nullptr, &statuses), qPrintable(message()));
        QCOMPARE(statuses, (QStringList{"Importing JobCodes", "Importing Work Orders", "Done"}));
        QCOMPARE(rows(m_conn, "JobCode", {"JobCodeId", "JobCode", "Description"}), QStringList{"1|12|Brake service"});
        // W7 gets 512, one past the present 511. W8 is not copied because it has no summary row.
        // W'9 gets 513, and W10 matches the present row.
        QCOMPARE(rows(m_conn, "WOREC1", {"WOId", "WONbr", "Status", "Desc", "WODate", "unid", "AcqCost", "CustNo"}),
                 (QStringList{"511|W10|NULL|NULL|NULL|NULL|NULL|NULL", "512|W7|Open|Brakes|1999-04-05 00:00|17|1234.5|C1",
                              "513|W'9|NULL|NULL|NULL|NULL|NULL|NULL"}));
        // Both summary rows of W'9 follow under 513 with their own ids. truckmodel is cut from 20
        // characters to the first 16. The rows for 10 and 99 are left out.
        QCOMPARE(rows(m_conn, "summary", {"SummaryID", "WOId", "WONbr", "truckmodel", "Total", "CUSTU#"}),
                 (QStringList{"1|512|W7|ABCDEFGHIJKLMNOP|99.5|U7", "2|513|W'9|0123456789ABCDEF|NULL|NULL",
                              "3|513|W'9|NULL|NULL|NULL"}));
        // The new line keys 41 and 42 follow the present 40; 36000 stays a plain number.
        QCOMPARE(rows(m_conn, "Labor", {"LaborId", "WOId", "RHRate", "Reghours", "dclosed"}),
                 (QStringList{"40|511|NULL|NULL|NULL", "41|512|55|1.5|36000", "42|512|60|NULL|NULL"}));
        // Parts follow their work orders under 512 and 513. The orphan of 99 is dropped.
        QCOMPARE(rows(m_conn, "Parts", {"WOPartId", "WOId", "PartNbr", "Qty", "dclosed"}),
                 (QStringList{"1|512|P7|2|2000-01-02 00:00", "2|513|P9|NULL|NULL"}));
        // W'9 is logged for its second joined summary row and W10 for matching the present work
        // order.
        QCOMPARE(logLines(log("WOREC1")),
                 (QStringList{"Duplicate key: wonbr value: W'9", "Duplicate key: wonbr value: W10"}));
        // Nothing was skipped among the job codes, so no log file exists for them.
        QVERIFY(!QFile::exists(log("JobCode")));
    }
};

XW_TEST_MAIN(tst_TableConverters, true)
#include "tst_TableConverters.moc"
