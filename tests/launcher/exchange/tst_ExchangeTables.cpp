/*
 * Checks, against a test database, the exchange files' mapping lists, the schema entries of the
 * tables other programs write, and the two lookups between work-order numbers and keys.
 * initTestCase opens one connection that every slot shares, and cleanupTestCase releases it in
 * reverse order. Each _data slot fills the table that its slot reads with QFETCH, so the slot runs
 * once per row. Slots that insert into worec1 or QUOTE delete those rows again before comparing,
 * so a failed comparison cannot leave rows behind for the next run.
 */
#include "TestMain.h"

#include "GetWoID.h"
#include "basAutoMappings.h"

#include "db/Schema.h"
#include "db/SiblingTables.h"
#include "db/Sql.h"

// The mapping lists of the exchange files against the database they are run on, the sibling
// programs' tables, and the work-order key of exported lines.
class tst_ExchangeTables : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_tdb;
    // Connection from m_tdb, shared by every slot; it is cleared before the database object that
    // owns it is reset.
    QSqlDatabase m_conn;

    // Passes the braced SQL through db::sqlText for this connection's backend, then executes it; a
    // failure comes back as an exception, which siblingTables relies on for the duplicate key.
    void run(const QString& sql, const QVariantList& params = {}) { db::exec(m_conn, db::sqlText(m_conn, sql), params); }

private slots:
    void initTestCase()
    {
        m_tdb = std::make_unique<TestDatabase>();
        m_conn = m_tdb->open();
    }

    void cleanupTestCase()
    {
        // The handle is dropped before closeConnection and the reset, so no copy of the connection
        // is still held while it is closed.
        m_conn = QSqlDatabase();
        db::closeConnection();
        m_tdb.reset();
    }

    void mappingLists_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("fields");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("firstField");
        QTest::addColumn<QString>("lastField");
        // Each row gives the file, its field count, the table after FROM, and the first and last
        // layouts; Cust, with 45 fields, must map to a list of 46 items.
        QTest::newRow("Cust") << "Cust.txt" << 45 << "TBLCUSTOMER" << "CustomerNo,9,A" << "CusComments,255,A";
        QTest::newRow("Contact") << "Contact.txt" << 8 << "TBLCONTACTS" << "CustNo,9,A" << "ContactMobileNo,16,A";
        QTest::newRow("Deptment") << "Deptment.txt" << 1 << "TBLDEPARTMENTS" << "DepartmentName,50,A" << "DepartmentName,50,A";
        QTest::newRow("Dept") << "Dept.txt" << 5 << "TBLDEPTHOURS" << "CustNo,9,A" << "Days,1,N";
        QTest::newRow("App") << "App.txt" << 1 << "TBLAPPLICATIONS" << "ApplicationName,50,A" << "ApplicationName,50,A";
        QTest::newRow("Tech") << "Tech.txt" << 2 << "TBLTECHNICIANS" << "TechnicianName,30,A" << "CustNo,9,A";
        QTest::newRow("Truck") << "Truck.txt" << 70 << "TBLTRUCK" << "SerialNumber,18,A" << "ComprehensiveAlt,10,N";
        QTest::newRow("Att") << "Att.txt" << 6 << "TBLATTACHMENT" << "AttachDesc,20,A" << "CustSerialNo,9,A";
        QTest::newRow("Warr") << "Warr.txt" << 2 << "TBLWARRANTY" << "WarrantyCode,10,A" << "Warranty,50,A";
        // The lookup takes this spelling as well as the WO.txt that the export tests pass.
        QTest::newRow("WO") << "wo.TXT" << 27 << "WOREC1" << "worec1.WONbr,11,A" << "unid,10,N";
        QTest::newRow("WORate") << "WORate.txt" << 24 << "LABOR" << "WONbr_Match,11,A" << "dclosed,9,N";
        QTest::newRow("WOparts") << "WOparts.txt" << 10 << "PARTS" << "WONbr_Match,11,A" << "dclosed,8,D";
        QTest::newRow("JobCode") << "JobCode.txt" << 2 << "JOBCODE" << "JobCode,20,A" << "Description,50,A";
    }

    // The import finds its target as the word after "FROM " and reads fields by place; the
    // query must run here and give every column a field names (the customers' cuspartspercent
    // is no column: it goes out empty).
    void mappingLists()
    {
        QFETCH(QString, file);
        QFETCH(int, fields);
        QFETCH(QString, table);
        QFETCH(QString, firstField);
        QFETCH(QString, lastField);
        const basAutoMappings::ExchangeFile* f = basAutoMappings::exchangeFile(file);
        QVERIFY(f);
        // Item 0 of the list is the query and items 1 to fields are the layouts, hence the count
        // of fields + 1.
        clsArrayList list = f->map();
        QCOMPARE(list.Count(), fields + 1);
        QCOMPARE(list.GetItem(1).toString(), firstField);
        QCOMPARE(list.GetItem(fields).toString(), lastField);
        const QString query = list.GetItem(0).toString().toUpper();
        // Takes the first word after the first "FROM " of the upper-cased query; for "SELECT ...
        // FROM WOREC1 LEFT JOIN ..." that is WOREC1, so the table names in the data rows are upper
        // case.
        QCOMPARE(query.section("FROM ", 1).section(' ', 0, 0), table);

        // The query built from the list must run on this database; the field names of its result
        // are then checked layout by layout.
        const db::RecordSet rows = db::select(m_conn, basAutoMappings::sourceQuery(m_conn, list));
        for (int i = 1; i <= fields; ++i) {
            const basAutoMappings::FieldLayout layout = basAutoMappings::parseFieldLayout(list.GetItem(i).toString());
            // Each layout's type must be one of A, N, D or B, and its width must not be empty.
            QVERIFY2(QString("ANDB").contains(layout.type), qPrintable(list.GetItem(i).toString()));
            QVERIFY(!layout.width.isEmpty());
            // WONbr_Match columns are not looked for among the result's fields.
            if (layout.column == basAutoMappings::kWONbrMatch)
                continue;
            // Every other column must be a field of the result, and cuspartspercent must not be
            // one; on failure the message lists the fields that are there.
            QVERIFY2(rows.hasField(basAutoMappings::fieldName(layout.column)) == (layout.column != "cuspartspercent"), qPrintable(layout.column + " in " + rows.fieldNames().join(" ")));
        }
    }

    void parseFieldLayout_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("type");
        QTest::newRow("plain") << "CustNo,9,A" << "CustNo" << "9" << "A";
        // The dot does not end the column name: the table qualifier stays part of it.
        QTest::newRow("dotted column") << "worec1.WONbr,11,A" << "worec1.WONbr" << "11" << "A";
        QTest::newRow("date") << "DateAcquired,8,D" << "DateAcquired" << "8" << "D";
    }

    void parseFieldLayout()
    {
        QFETCH(QString, layout);
        const basAutoMappings::FieldLayout f = basAutoMappings::parseFieldLayout(layout);
        QTEST(f.column, "column");
        QTEST(f.width, "width");
        QTEST(QString(f.type), "type");
    }

    // Writers give every key but QUOTEID; none of these tables carries a row version.
    void siblingTables()
    {
        // Names and keys pair by position: each table's first column must be its key, and no table
        // may have concurTs set.
        const QStringList names = {"tblRates", "tblApplications", "tblDepartments", "tblDeptHours", "tblTechnicians",
                                   "tblAttachment", "tblWarranty", "worec1", "summary", "labor", "parts", "JobCode", "QUOTE"};
        const QStringList keys = {"RateId", "ApplicationID", "DepartmentID", "DeptHourID", "TechnicianID", "AttachmentID",
                                  "WarrantyID", "WOId", "SummaryID", "LaborId", "WOPartId", "JobCodeId", "QUOTEID"};
        for (int i = 0; i < names.size(); ++i) {
            const db::Table* t = db::findTable(names[i]);
            QVERIFY2(t, qPrintable(names[i]));
            QCOMPARE(t->columns.front().name, keys[i]);
            QVERIFY(!t->concurTs);
        }
        // QUOTE's column count and the place of BEGIN_HOURS are fixed as well.
        QCOMPARE(db::findTable("QUOTE")->columns.size(), size_t(26));
        QCOMPARE(db::findTable("QUOTE")->columns[7].name, QString("BEGIN_HOURS"));

        // A writer's key is taken as given; the same key twice is refused.
        run("INSERT INTO {worec1} ({WOId}, {WONbr}) VALUES (?, ?)", {512, "W1"});
        // Reusing key 512 must raise db::DbError rather than store a second row.
        QVERIFY_THROWS_EXCEPTION(db::DbError, run("INSERT INTO {worec1} ({WOId}, {WONbr}) VALUES (?, ?)", {512, "W2"}));
        // The database numbers fleet quotes.
        const qint64 first = db::insertReturningKey(m_conn, "QUOTE", {"QUOTENUM", "CustNo"}, {"Q1", "C1"}, "QUOTEID");
        const qint64 second = db::insertReturningKey(m_conn, "QUOTE", {"QUOTENUM", "CustNo"}, {"Q1", "C1"}, "QUOTEID");
        QVERIFY(first > 0);
        QVERIFY(second > first);
        // Emptying both tables means the later slots, which insert their own worec1 rows, start
        // from no rows.
        run("DELETE FROM {worec1}");
        run("DELETE FROM {QUOTE}");
    }

    void getWoID_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        // Against the rows 5:A100, 3:A100, 9:"7" and 11:"O'Neil", a number match picks the lowest
        // key: "A100" gives 3, and so does "a100 ", since case and end blanks are ignored.
        QTest::newRow("by number, lowest key of two") << "A100" << 3;
        QTest::newRow("number without regard to case and end blanks") << "a100 " << 3;
        // "7" is work order 9's number, so 9 is returned; "5" is no one's number but is a key, so
        // 5 comes back.
        QTest::newRow("number that is a digit text") << "7" << 9;
        QTest::newRow("no such number, a key") << "5" << 5;
        // Text that is neither a number nor a key, a fraction, a non-numeric text and an empty
        // text all give kMissingWorkOrder.
        QTest::newRow("no such number or key") << "12" << exchange::kMissingWorkOrder;
        QTest::newRow("fraction") << "5.5" << exchange::kMissingWorkOrder;
        QTest::newRow("not a number") << "B7" << exchange::kMissingWorkOrder;
        QTest::newRow("empty") << "" << exchange::kMissingWorkOrder;
        // The apostrophe in the text must not break the lookup.
        QTest::newRow("apostrophe") << "O'Neil" << 11;
    }

    void getWoID()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        const QList<QVariantList> rows = {{5, "A100"}, {3, "A100"}, {9, "7"}, {11, "O'Neil"}};
        db::insertRows(m_conn, "worec1", {"WOId", "WONbr"}, rows);
        // The rows are deleted before QCOMPARE, which returns on failure, so every data row starts
        // from an empty worec1.
        const qint32 got = exchange::GetWoID(m_conn, text);
        run("DELETE FROM {worec1}");
        QCOMPARE(got, expected);
    }

    void workOrderReference_data()
    {
        QTest::addColumn<QString>("woId");
        QTest::addColumn<QString>("expected");
        // With rows 5:A100, 3:A100, 9:"7", 11:null and 12:"  ", a key with a number gives that
        // number, even when another row shares it.
        QTest::newRow("its number") << "3" << "A100";
        QTest::newRow("its number, another has it too") << "5" << "A100";
        // A null or blank number falls back to the key as text.
        QTest::newRow("no number: its key") << "11" << "11";
        QTest::newRow("blank number: its key") << "12" << "12";
        // Key 7 is absent, but "7" is work order 9's number, so the result is 9.
        QTest::newRow("gone, its key another's number") << "7" << "9";
        // A value found neither way gives 567348, the same text the export writes for lines whose
        // work order is gone.
        QTest::newRow("gone") << "99" << "567348";
    }

    // The importing database finds the work order by its number; its key there is another.
    void workOrderReference()
    {
        QFETCH(QString, woId);
        QFETCH(QString, expected);
        const QList<QVariantList> rows = {{5, "A100"}, {3, "A100"}, {9, "7"}, {11, QVariant()}, {12, "  "}};
        db::insertRows(m_conn, "worec1", {"WOId", "WONbr"}, rows);
        const QString got = exchange::WorkOrderReference(m_conn, woId);
        run("DELETE FROM {worec1}");
        QCOMPARE(got, expected);
    }
};

XW_TEST_MAIN(tst_ExchangeTables, true)
#include "tst_ExchangeTables.moc"
