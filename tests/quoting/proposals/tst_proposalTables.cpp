// The proposal and custom-job tables: their layout, the status names the installation writes and
// the custom-job procedures.
#include "TestMain.h"

#include "Xwdeclr.h"
#include "db/CustJobIndexTable.h"
#include "db/DbError.h"
#include "db/Schema.h"
#include "db/SchemaInstaller.h"
#include "db/Sql.h"
#include "db/StatusCodesTable.h"
#include "db/StoredProcedures.h"

#include <memory>

class tst_proposalTables : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    // The handle is cleared in cleanup before the connection is closed, so no copy of it stays in
    // use.
    QSqlDatabase m_conn;

    QStringList columnsOf(const QString& table)
    {
        // `WHERE 1 = 0` returns no rows but still gives the table's field names in their order.
        return db::select(m_conn, db::sqlText(m_conn, "SELECT * FROM {" + table + "} WHERE 1 = 0")).fieldNames();
    }

private slots:
    void init()
    {
        m_db = std::make_unique<TestDatabase>();
        m_conn = m_db->open();
    }
    void cleanup()
    {
        m_conn = QSqlDatabase();
        db::closeConnection();
        m_db.reset();
    }

    void columnsStandInTheirOrder_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("columns");
        // The exchange files and the re-pricing grid take these columns by place.
        QTest::newRow("proposal lines") << "QUOTES" << "xwquoteid|lineitem|part #|description|qty|price";
        QTest::newRow("custom-job parts") << "CustomJob" << "jobnum|mfr|partnum|descrip|qty|price";
        QTest::newRow("proposal index")
            << "QuoteIndex"
            << "account #|quote #|quote date|contact date|contact type|status|xwquoteid|custname|truck s/n|transchrg|"
               "travelchrg|parts|labor|servzone|concur_ts";
        QTest::newRow("custom jobs") << "CustJobIndex" << "jobnum|jobdescrip|joblongdesc|concur_ts";
        QTest::newRow("job descriptions") << "ServJobs" << "jobcode|jobsubcode|jobtitle|jobdescription|servjobid|concur_ts";
        QTest::newRow("guide hours") << "ServLabor" << "jobcode|laborhours";
        QTest::newRow("dealer line items") << "DealerLineItems" << "mfr|partnum|descrip|price|dealerlineitemid|concur_ts";
    }
    void columnsStandInTheirOrder()
    {
        QFETCH(QString, table);
        QFETCH(QString, columns);
        // Names are compared lower-cased and joined with '|', so "Part #" must stand as "part #"
        // in its place.
        QCOMPARE(columnsOf(table).join('|').toLower(), columns);
    }

    // One guide per job code, whatever the letter case: the job window's save relies on it.
    void guideHoursOncePerCode()
    {
        db::exec(m_conn, db::sqlText(m_conn, "INSERT INTO {ServLabor} ({JobCode}, {LaborHours}) VALUES (?, ?)"), {"TV12A01", 2.5});
        // This insert differs from the first only in letter case, and it must be rejected.
        QVERIFY_THROWS_EXCEPTION(db::DbError, db::exec(m_conn, db::sqlText(m_conn, "INSERT INTO {ServLabor} ({JobCode}, {LaborHours}) VALUES (?, ?)"),
                                                       {"tv12a01", 3}));
    }

    void statusNamesCarryTheirCodes()
    {
        namespace s = db::statuscodes;
        const db::RecordSet rs =
            db::select(m_conn, db::sqlText(m_conn, "SELECT {Quote Status}, {StatusCode} FROM {StatusCodes} ORDER BY {StatusCode}"));
        QList<int> codes;
        for (int r = 0; r < rs.rowCount(); ++r) {
            const QString name = rs.value(r, s::QuoteStatus).toString();
            // The list reads the code from the last three characters.
            QVERIFY2(!name.right(3).contains(' '), qPrintable(name));
            // For example, "Open Proposals - 000" gives "000", which parses to code 0.
            QCOMPARE(int(Xwdeclr::ParseAmount(name.right(3))), rs.value(r, s::StatusCode).toInt());
            codes << rs.value(r, s::StatusCode).toInt();
        }
        // There are twelve codes: 0 through 10, and 32.
        QCOMPARE(codes, QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 32}));
        QCOMPARE(rs.value(0, s::QuoteStatus).toString(), QString("Open Proposals - 000"));

        // A second installation run adds nothing to them.
        db::installSchema(m_conn);
        QCOMPARE(db::scalar(m_conn, db::sqlText(m_conn, "SELECT count(*) FROM {StatusCodes}")).toInt(), 12);
    }

    void proposalLinesAreUniquePerKeyAndPlace()
    {
        const QString insert = db::sqlText(m_conn, "INSERT INTO {Quotes} ({XwQuoteID}, {LineItem}, {Part #}) VALUES (?, ?, ?)");
        db::exec(m_conn, insert, {1, 0, "Truck"});
        // The same line place under another key is allowed. Only a repeated key with the same
        // place is rejected.
        db::exec(m_conn, insert, {2, 0, "Truck"});
        QVERIFY_THROWS_EXCEPTION(db::DbError, db::exec(m_conn, insert, {1, 0, "Again"}));
    }

    void customJobProcedures()
    {
        namespace c = db::custjobindex;
        using db::StoredProcedures;
        // The return value comes first in the list, and there is no JobNum parameter, because the
        // database assigns the key.
        QCOMPARE(StoredProcedures::parameters("kv_CustJobIndex_INSERT"),
                 QStringList({"@RETURN_VALUE", "@JobDescrip", "@JobLongDesc"}));

        // The key the database gives comes back; the caller cannot give one.
        const auto first = StoredProcedures::call(m_conn, "kv_CustJobIndex_INSERT",
                                                  {{"@JOBDESCRIP", "Hydraulic pump"}, {"@JobLongDesc", "Line 1\nLine 2"}});
        const auto second = StoredProcedures::call(m_conn, "KV_CUSTJOBINDEX_INSERT", {{"JobDescrip", "Mast"}});
        QVERIFY_THROWS_EXCEPTION(db::DbError,
                                 StoredProcedures::call(m_conn, "kv_CustJobIndex_INSERT", {{"JobNum", 999}, {"JobDescrip", "X"}}));
        QCOMPARE(first.rowsAffected, 1);
        QVERIFY(first.key.toInt() > 0);
        QVERIFY(second.key.toInt() != first.key.toInt());

        // Update and delete under the row version read.
        const auto updated = StoredProcedures::call(m_conn, "kv_CustJobIndex_UPDATE",
                                                    {{"@JOBNUM", first.key}, {"@JobDescrip", "Pump"}, {"@CONCUR_TS", first.concurTs}});
        QCOMPARE(updated.rowsAffected, 1);
        // The version read before the first update is stale by now, so this update affects no row.
        const auto stale = StoredProcedures::call(m_conn, "kv_CustJobIndex_UPDATE",
                                                  {{"@JOBNUM", first.key}, {"@JobDescrip", "Lost"}, {"@CONCUR_TS", first.concurTs}});
        QCOMPARE(stale.rowsAffected, 0);
        // A delete under the stale version returns 1 and leaves the row. The delete under the
        // version from the update returns 0 and removes it, so only "Mast" remains.
        QCOMPARE(StoredProcedures::call(m_conn, "kv_CustJobIndex_DELETE", {{"@JOBNUM", first.key}, {"@CONCUR_TS", first.concurTs}}).returnValue, 1);
        QCOMPARE(StoredProcedures::call(m_conn, "kv_CustJobIndex_DELETE", {{"@JOBNUM", first.key}, {"@CONCUR_TS", updated.concurTs}}).returnValue, 0);
        const db::RecordSet rs = db::select(m_conn, db::sqlText(m_conn, "SELECT {JobNum}, {JobDescrip} FROM {CustJobIndex}"));
        QCOMPARE(rs.rowCount(), 1);
        QCOMPARE(rs.value(c::JobDescrip).toString(), QString("Mast"));
    }

    void jobDescriptionsAreUpdatedUnderTheirRowVersion()
    {
        const auto row = db::StoredProcedures::call(m_conn, "kv_ServJobs_INSERT",
                                                    {{"JobCode", "B1"}, {"JobSubCode", 1}, {"jobtitle", "Brakes"}});
        // A job code differing only in case with the same sub-code is a duplicate.
        QVERIFY_THROWS_EXCEPTION(db::DbError, db::StoredProcedures::call(m_conn, "kv_ServJobs_INSERT", {{"JobCode", "b1"}, {"JobSubCode", 1}}));
        const auto saved = db::StoredProcedures::call(
            m_conn, "kv_SERVJOBS_UPDATE",
            {{"@ServJobID", row.key}, {"@JOBTITLE", "Brake service"}, {"@JobDescription", QString(7850, 'x')}, {"@CONCUR_TS", row.concurTs}});
        QCOMPARE(saved.rowsAffected, 1);
        QCOMPARE(db::scalar(m_conn, db::sqlText(m_conn, "SELECT {JobDescription} FROM {ServJobs}")).toString().size(), 7850);
    }
};

XW_TEST_MAIN(tst_proposalTables, true)
#include "tst_proposalTables.moc"
