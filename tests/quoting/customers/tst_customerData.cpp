// The data-access classes of customers, contacts, trucks, brands and series codes on a real
// database: what they find, what they write, and what they refuse.
#include "TestMain.h"

#include "AccessCode.h"
#include "PasswordHash.h"
#include "clsBrandFetcher.h"
#include "clsContactFetcher.h"
#include "clsContactModifier.h"
#include "clsCustomerFetcher.h"
#include "clsCustomerModifier.h"
#include "clsSeriesCodeFetcher.h"
#include "clsTruckFetcher.h"
#include "clsTruckModifier.h"
#include "db/BrandTable.h"
#include "db/ContactsTable.h"
#include "db/ControlTable.h"
#include "db/CustomerTable.h"
#include "db/DbError.h"
#include "db/QuoteIndexTable.h"
#include "db/SeriesCodeTable.h"
#include "db/Sql.h"
#include "db/StoredProcedures.h"
#include "db/TruckTable.h"

#include <optional>

namespace c = db::tblcustomer;
namespace ct = db::tblcontacts;
namespace t = db::tbltruck;
namespace qi = db::quoteindex;

// The text values of one column over all rows, in the record set's order.
static QStringList column(const db::RecordSet& rs, const QString& field)
{
    // Null values come out of toString() as empty strings, so a missing value and an empty one
    // compare alike.
    QStringList out;
    for (int r = 0; r < rs.rowCount(); ++r)
        out << rs.value(r, field).toString();
    return out;
}

// Field names as the backend spells them (PostgreSQL: lower case) compare without case.
static QStringList lower(QStringList names)
{
    // The list is taken by value, so the caller's copy is left as it was.
    for (QString& n : names)
        n = n.toLower();
    return names;
}

// The schema's declared column list for the table, in declaration order and lower-cased, against
// which every record set's field order is checked.
static QStringList columnsOf(const QString& table)
{
    return lower(db::findTable(table)->columnNames());
}

// Tests of the customer, contact, truck, series-code and brand fetchers and modifiers against a
// fresh TestDatabase per test. second() gives another connection to the same database, which plays
// the other user in the row-version conflicts.
class tst_customerData : public QObject
{
    Q_OBJECT

    std::optional<TestDatabase> m_tdb;
    // Handle of the default connection opened in init. cleanup drops it before the connection is
    // closed.
    QSqlDatabase m_db;

    // Opens the connection named "second". cleanup closes it by that name.
    QSqlDatabase second() { return m_tdb->open("second"); }

    // New rows go in as the windows write them: an empty record through the update procedure.
    qint32 addCustomer(const QString& no, const QString& name, const QString& city = QString())
    {
        // The row is built on the fetcher's empty record and written through the modifier. A
        // failed write stops the whole run with qFatal, because every later check would rest on
        // that row.
        db::RecordSet rs = clsCustomerFetcher(m_db).GetEmptyRecordset();
        rs.setValue(c::CusStartDate, QDateTime(QDate(2001, 2, 3), QTime(0, 0)));
        rs.setValue(c::CusMarkUp, 1.25);
        rs.setValue(c::CustomerNo, no);
        rs.setValue(c::CustomerName, name);
        rs.setValue(c::CusCity, city);
        if (!clsCustomerModifier(m_db).Save(rs))
            qFatal("customer not written");
        // The key is read back from rs, because Save fills in the new row's id on the record it
        // was given.
        return rs.value(c::CustomerID).toInt();
    }

    qint32 addContact(const QString& custNo, const QString& last, const QString& first = "Pat")
    {
        db::RecordSet rs = clsContactFetcher(m_db).GetEmpty();
        rs.setValue(ct::CustNo, custNo);
        rs.setValue(ct::ContactLast, last);
        rs.setValue(ct::ContactFirst, first);
        if (!clsContactModifier(m_db).Save(rs))
            qFatal("contact not written");
        return rs.value(ct::ContactID).toInt();
    }

    qint32 addTruck(const QString& custNo, const QString& serial, const QVariantHash& more = {})
    {
        db::RecordSet rs = clsTruckFetcher(m_db).GetEmpty();
        rs.setValue(t::CustNo, custNo);
        rs.setValue(t::SerialNumber, serial);
        // Any extra column and value in more is set on the record before the save, as truckById
        // and truckRoundTrip use it.
        for (auto it = more.begin(); it != more.end(); ++it)
            rs.setValue(it.key(), it.value());
        if (!clsTruckModifier(m_db).Save(rs))
            qFatal("truck not written");
        return rs.value(t::TruckID).toInt();
    }

    void addProposal(const QString& account, const QString& number)
    {
        // Proposals are inserted directly into the quote index with only their account and number.
        // The returned key is not needed.
        db::insertReturningKey(m_db, qi::table, {qi::ACCOUNT, qi::Quote}, {account, number}, qi::XwQuoteID);
    }

    int count(const QString& table, const QString& col, const QString& value)
    {
        const db::Backend b = db::backendOf(m_db);
        // Both names are quoted for m_db's backend, and the value is bound as a parameter, so it
        // is compared as data whatever characters it holds.
        return db::scalar(m_db, "SELECT COUNT(*) FROM " + db::quoteName(b, table) + " WHERE " + db::quoteName(b, col) + " = ?",
                          {value})
            .toInt();
    }

    // Names that try every way a text could leave its place in a query.
    void addAwkwardCustomers()
    {
        addCustomer("A1", "Acme Lift", "Dallas");
        // The quote, percent, underscore and backslash are characters that SQL text literals or
        // LIKE patterns treat specially. "A_B" and "AXB" form a pair: if "_" acted as a wildcard,
        // a search for "A_B" would also find "AXB Supply".
        addCustomer("A2", "O'Neil Trucking", "Tulsa");
        addCustomer("A3", "100% Forklift", "Waco");
        addCustomer("A4", "A_B Supply", "Austin");
        addCustomer("A5", "AXB Supply", "Austin");
        addCustomer("A6", "Back\\slash Co", "Plano");
        // A name that starts with an SQL keyword, for the "select" pattern rows.
        addCustomer("A7", "Select Movers", "Frisco");
    }

private slots:
    void init()
    {
        // Each test gets a new database, so its rows, triggers and access codes never meet another
        // test's.
        m_tdb.emplace();
        m_db = m_tdb->open();
    }

    void cleanup()
    {
        // m_db is released first, so that no handle still holds the default connection when it is
        // closed. The database itself goes last.
        m_db = QSqlDatabase();
        db::closeConnection();
        db::closeConnection("second");
        m_tdb.reset();
    }

    // Exchange files and the conversion read and write whole rows by place.
    void tablesKeepTheirColumnOrder_data()
    {
        QTest::addColumn<QString>("table");
        for (const QString& name : {c::table, ct::table, t::table, db::tblseriescode::table, db::control::table})
            QTest::newRow(qPrintable(name)) << name;
    }
    void tablesKeepTheirColumnOrder()
    {
        QFETCH(QString, table);
        // "WHERE 1 = 0" returns no rows but still the field list, so the order of SELECT * can be
        // compared with the declared order.
        const db::RecordSet rs = db::select(m_db, "SELECT * FROM " + db::quoteName(m_db, table) + " WHERE 1 = 0");
        QCOMPARE(lower(rs.fieldNames()), columnsOf(table));
    }

    void emptyRecordsHaveEveryColumnAndNoKey_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::newRow("customer") << c::table << c::CustomerID;
        QTest::newRow("contact") << ct::table << ct::ContactID;
        QTest::newRow("truck") << t::table << t::TruckID;
    }
    void emptyRecordsHaveEveryColumnAndNoKey()
    {
        QFETCH(QString, table);
        QFETCH(QString, key);
        // Chosen by the table name. Any table other than customer or contact falls to the truck
        // fetcher.
        const db::RecordSet rs = table == c::table    ? clsCustomerFetcher(m_db).GetEmptyRecordset()
                                 : table == ct::table ? clsContactFetcher(m_db).GetEmpty()
                                                      : clsTruckFetcher(m_db).GetEmpty();
        QCOMPARE(lower(rs.fieldNames()), columnsOf(table));
        // An empty record is a single row with every column, whose key and row version are null.
        QCOMPARE(rs.rowCount(), 1);
        QVERIFY(rs.value(key).isNull());
        QVERIFY(rs.value(db::kConcurTs).isNull());
    }

    void customerByNumber_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<int>("found");
        QTest::newRow("same") << "C100" << "C100" << 1;
        QTest::newRow("blanks at both ends") << "C100" << "  C100 " << 1;
        QTest::newRow("letter case") << "abc9" << "ABC9" << 1;
        QTest::newRow("quote") << "O'B-1" << "O'B-1" << 1;
        // The whole text is compared as one value, so the quote and the OR inside it find nothing.
        QTest::newRow("quote that would end the text") << "X1" << "X1' OR '1'='1" << 0;
        // Lookup by number is an exact comparison after trimming and ignoring case, not a LIKE:
        // "C%" does not find "C100".
        QTest::newRow("wildcard is no wildcard") << "C100" << "C%" << 0;
        QTest::newRow("none") << "C100" << "C101" << 0;
        QTest::newRow("empty") << "C100" << "" << 0;
    }
    void customerByNumber()
    {
        QFETCH(QString, stored);
        QFETCH(QString, asked);
        QFETCH(int, found);
        const qint32 id = addCustomer(stored, "Name");
        // A second customer, so that a lookup that returned every row would fail the row count.
        addCustomer("OTHER", "Someone else");
        const db::RecordSet rs = clsCustomerFetcher(m_db).GetByNo(asked);
        QCOMPARE(rs.rowCount(), found);
        QCOMPARE(lower(rs.fieldNames()), columnsOf(c::table));
        if (found) {
            QCOMPARE(rs.value(c::CustomerID).toInt(), id);
            QCOMPARE(rs.text(c::CustomerNo), stored);
            // A stored row carries an 8-byte row version, which the conflict tests below depend
            // on.
            QCOMPARE(rs.value(db::kConcurTs).toByteArray().size(), 8);
        }
    }

    void customerById()
    {
        const qint32 id = addCustomer("K1", "Keyed", "Irving");
        QCOMPARE(clsCustomerFetcher(m_db).GetById(id).text(c::CusCity), QString("Irving"));
        QCOMPARE(clsCustomerFetcher(m_db).GetByIdUpdateable(id).text(c::CustomerNo), QString("K1"));
        // An id that no row has gives an empty result rather than an error.
        QCOMPARE(clsCustomerFetcher(m_db).GetById(id + 1000).rowCount(), 0);
    }

    // The expected orders match comparing lower-cased text: "_" comes before "c" and "c" before
    // "x", which gives A_B Supply, Acme Lift, AXB Supply. Plain byte order would put AXB before
    // Acme.
    void customerList_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("empty: all by name")
            << "" << QStringList{"100% Forklift", "A_B Supply", "Acme Lift", "AXB Supply", "Back\\slash Co",
                                 "O'Neil Trucking", "Select Movers"};
        // The pattern matches anywhere in the name, whatever the case. "%", "_" and "\" match only
        // themselves.
        QTest::newRow("part of a name, any case") << "LIFT" << QStringList{"100% Forklift", "Acme Lift"};
        QTest::newRow("quote") << "o'neil" << QStringList{"O'Neil Trucking"};
        QTest::newRow("percent is a character") << "%" << QStringList{"100% Forklift"};
        QTest::newRow("underscore is a character") << "A_B" << QStringList{"A_B Supply"};
        QTest::newRow("backslash is a character") << "\\" << QStringList{"Back\\slash Co"};
        QTest::newRow("a name starting with select") << "select" << QStringList{"Select Movers"};
        QTest::newRow("a query is a name too") << "SELECT * FROM tblCustomer" << QStringList{};
        QTest::newRow("quote that would end the text") << "' OR '1'='1" << QStringList{};
        QTest::newRow("none") << "zzz" << QStringList{};
    }
    void customerList()
    {
        QFETCH(QString, pattern);
        QFETCH(QStringList, names);
        addAwkwardCustomers();
        const db::RecordSet rs = clsCustomerFetcher(m_db).GetList(pattern);
        QCOMPARE(column(rs, c::CustomerName), names);
        // The field list is also checked, so the search returns whole customer rows.
        QCOMPARE(lower(rs.fieldNames()), columnsOf(c::table));
    }

    void locatorListHasItsColumnsByName()
    {
        addAwkwardCustomers();
        const db::RecordSet rs = clsCustomerFetcher(m_db).GetLocatorList();
        // The locator list has exactly these five named fields, in the same row order as GetList.
        QCOMPARE(rs.fieldCount(), 5);
        for (const QString& f : {c::CustomerID, c::CustomerName, c::CusCity, c::CusState, c::CustomerNo})
            QVERIFY2(rs.hasField(f), qPrintable(f));
        QCOMPARE(column(rs, c::CustomerName), column(clsCustomerFetcher(m_db).GetList(), c::CustomerName));
        // Waco is the city of "100% Forklift", the first name in that order.
        QCOMPARE(rs.text(c::CusCity), QString("Waco"));
    }

    void emptyTablesGiveEmptyRecordSets()
    {
        // Every fetcher gives an empty record set on empty tables, with or without a pattern, and
        // no error.
        QCOMPARE(clsCustomerFetcher(m_db).GetList().rowCount(), 0);
        QCOMPARE(clsCustomerFetcher(m_db).GetList("x").rowCount(), 0);
        QCOMPARE(clsCustomerFetcher(m_db).GetLocatorList().rowCount(), 0);
        QCOMPARE(clsContactFetcher(m_db).GetList().rowCount(), 0);
        QCOMPARE(clsContactFetcher(m_db).GetList("x").rowCount(), 0);
        QCOMPARE(clsContactFetcher(m_db).GetByNo("x").rowCount(), 0);
        QCOMPARE(clsTruckFetcher(m_db).GetList().rowCount(), 0);
        QCOMPARE(clsTruckFetcher(m_db).GetList("x").rowCount(), 0);
        QCOMPARE(clsTruckFetcher(m_db).GetById("x", clsTruckFetcher::BySerialNumber).rowCount(), 0);
        QCOMPARE(clsSeriesCodeFetcher(m_db).GetList().rowCount(), 0);
        QCOMPARE(clsBrandFetcher(m_db).GetList().rowCount(), 0);
        QCOMPARE(clsBrandFetcher(m_db).GetList("x").rowCount(), 0);
        // Even with no row found, the set still knows its fields and reports eof.
        const db::RecordSet none = clsTruckFetcher(m_db).GetById(1, clsTruckFetcher::ByTruckId);
        QCOMPARE(none.rowCount(), 0);
        QVERIFY(none.eof());
        QVERIFY(none.hasField(t::SerialNumber));
    }

    // The check trims the number and ignores case, and it leaves out the customer whose id is
    // passed. A number nobody holds is free.
    void accountNumberUsedByOther_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("used");
        QTest::newRow("the customer's own") << "OWN1" << false;
        QTest::newRow("own with blanks and case") << " own1 " << false;
        QTest::newRow("another's") << "THEIRS" << true;
        QTest::newRow("another's in small letters") << "theirs" << true;
        QTest::newRow("free") << "FREE" << false;
    }
    void accountNumberUsedByOther()
    {
        QFETCH(QString, number);
        QFETCH(bool, used);
        const qint32 own = addCustomer("OWN1", "Me");
        addCustomer("THEIRS", "Them");
        QCOMPARE(clsCustomerFetcher(m_db).NoUsedByOther(number, own), used);
    }

    // Saves are guarded by the row version kConcurTs. A save whose version no longer matches the
    // stored row returns false and leaves the record's version unchanged.
    void customerSaveAndConflicts()
    {
        const qint32 id = addCustomer("S1", "Saved");
        db::RecordSet mine = clsCustomerFetcher(m_db).GetByNo("S1");
        db::RecordSet theirs = clsCustomerFetcher(second()).GetById(id);

        // The first writer wins; the second holds a row version that is gone.
        theirs.setValue(c::CusCity, "Elsewhere");
        QVERIFY(clsCustomerModifier(second()).Save(theirs));
        const QVariant staleVersion = mine.value(db::kConcurTs);
        mine.setValue(c::CusCity, "Here");
        QVERIFY(!clsCustomerModifier(m_db).Save(mine));
        QCOMPARE(mine.value(db::kConcurTs), staleVersion);
        QCOMPARE(clsCustomerFetcher(m_db).GetById(id).text(c::CusCity), QString("Elsewhere"));

        // After a refetch the save goes through, and the same record saved again writes again.
        mine = clsCustomerFetcher(m_db).GetByNo("S1");
        mine.setValue(c::CusCity, "Here");
        QVERIFY(clsCustomerModifier(m_db).Save(mine));
        mine.setValue(c::CusComments, "again");
        QVERIFY(clsCustomerModifier(m_db).Save(mine));
        const db::RecordSet back = clsCustomerFetcher(m_db).GetById(id);
        QCOMPARE(back.text(c::CusCity), QString("Here"));
        QCOMPARE(back.text(c::CusComments), QString("again"));
        // A successful save stores the new version in the record, so the same record can be saved
        // again right away.
        QCOMPARE(back.value(db::kConcurTs).toByteArray(), mine.value(db::kConcurTs).toByteArray());

        // A customer deleted meanwhile is not written back.
        db::exec(m_db, db::sqlText(m_db, "DELETE FROM {tblCustomer} WHERE {CustomerID} = ?"), {id});
        QVERIFY(!clsCustomerModifier(m_db).Save(mine));
        QCOMPARE(clsCustomerFetcher(m_db).GetList().rowCount(), 0);
    }

    // The first save fills in the key and version, so the second save of the same record updates
    // that row instead of adding one. This holds for customers, contacts and trucks alike.
    void newRecordSavedTwiceIsOneRow()
    {
        db::RecordSet rs = clsCustomerFetcher(m_db).GetEmptyRecordset();
        rs.setValue(c::CustomerNo, "N1");
        rs.setValue(c::CustomerName, "First");
        QVERIFY(clsCustomerModifier(m_db).Save(rs));
        rs.setValue(c::CustomerName, "Second");
        QVERIFY(clsCustomerModifier(m_db).Save(rs));
        QCOMPARE(column(clsCustomerFetcher(m_db).GetList(), c::CustomerName), QStringList{"Second"});

        db::RecordSet contact = clsContactFetcher(m_db).GetEmpty();
        contact.setValue(ct::ContactLast, "Once");
        QVERIFY(clsContactModifier(m_db).Save(contact));
        QVERIFY(clsContactModifier(m_db).Save(contact));
        QCOMPARE(clsContactFetcher(m_db).GetList().rowCount(), 1);

        db::RecordSet truck = clsTruckFetcher(m_db).GetEmpty();
        truck.setValue(t::SerialNumber, "ONCE");
        QVERIFY(clsTruckModifier(m_db).Save(truck));
        QVERIFY(clsTruckModifier(m_db).Save(truck));
        QCOMPARE(clsTruckFetcher(m_db).GetList().rowCount(), 1);
    }

    // Changing a customer's number rewrites it in every table and column that AccountNumberHolders
    // lists (contacts, trucks and the quote index among them). Rows of another customer are left
    // alone.
    void accountNumberChangeIsCarriedToItsLinks()
    {
        const qint32 id = addCustomer("OLD1", "Mover");
        addCustomer("KEEP", "Stayer");
        addContact("OLD1", "Moved");
        addContact("KEEP", "Stays");
        addTruck("OLD1", "SN-MOVE");
        addTruck("KEEP", "SN-STAY");
        addProposal("OLD1", "1001");
        addProposal("KEEP", "1002");

        db::RecordSet rs = clsCustomerFetcher(m_db).GetByNo("OLD1");
        rs.setValue(c::CustomerNo, "NEW1");
        QVERIFY(clsCustomerModifier(m_db).Save(rs));

        QCOMPARE(clsCustomerFetcher(m_db).GetById(id).text(c::CustomerNo), QString("NEW1"));
        QCOMPARE(column(clsContactFetcher(m_db).GetByNo("NEW1"), ct::ContactLast), QStringList{"Moved"});
        QCOMPARE(column(clsTruckFetcher(m_db).GetById("NEW1", clsTruckFetcher::ByCustNo), t::SerialNumber),
                 QStringList{"SN-MOVE"});
        QCOMPARE(count(qi::table, qi::ACCOUNT, "NEW1"), 1);
        // Each listed holder is checked for any leftover of the old number.
        for (const auto& [table, col] : clsCustomerModifier::AccountNumberHolders())
            QCOMPARE(count(table, col, "OLD1"), 0);
        QCOMPARE(column(clsContactFetcher(m_db).GetByNo("KEEP"), ct::ContactLast), QStringList{"Stays"});
        QCOMPARE(clsTruckFetcher(m_db).GetById("KEEP", clsTruckFetcher::ByCustNo).rowCount(), 1);
        QCOMPARE(count(qi::table, qi::ACCOUNT, "KEEP"), 1);
    }

    // A save refused for a stale version changes no linked row either: the contact stays under
    // OLD2, and NEW2 appears nowhere.
    void refusedSaveCarriesNothing()
    {
        addCustomer("OLD2", "Mover");
        addContact("OLD2", "Linked");
        db::RecordSet mine = clsCustomerFetcher(m_db).GetByNo("OLD2");
        db::RecordSet theirs = clsCustomerFetcher(second()).GetByNo("OLD2");
        theirs.setValue(c::CusCity, "Changed");
        QVERIFY(clsCustomerModifier(second()).Save(theirs));
        mine.setValue(c::CustomerNo, "NEW2");
        QVERIFY(!clsCustomerModifier(m_db).Save(mine));
        QCOMPARE(clsContactFetcher(m_db).GetByNo("OLD2").rowCount(), 1);
        QCOMPARE(clsCustomerFetcher(m_db).GetByNo("NEW2").rowCount(), 0);
    }

    // The trigger makes the truck update, the last step of the number change, throw. Save passes
    // on the DbError, and the customer, the contact and the record's version are all back as they
    // were, so the whole save is undone together.
    void failedCarryUndoesTheWholeSave()
    {
        const qint32 id = addCustomer("OLD3", "Mover");
        addContact("OLD3", "Linked");
        addTruck("OLD3", "SN-LOCKED");
        // A truck table that refuses every change makes the last step of the save fail.
        if (db::backendOf(m_db) == db::Backend::PostgreSQL) {
            db::exec(m_db, "CREATE FUNCTION refuse() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$ "
                           "LANGUAGE plpgsql");
            db::exec(m_db, "CREATE TRIGGER refuse BEFORE UPDATE ON tbltruck FOR EACH ROW EXECUTE FUNCTION refuse()");
        } else {
            db::exec(m_db, "CREATE TRIGGER refuse BEFORE UPDATE ON tblTruck BEGIN SELECT RAISE(ABORT, 'refused'); END");
        }
        db::RecordSet rs = clsCustomerFetcher(m_db).GetByNo("OLD3");
        const QByteArray version = rs.value(db::kConcurTs).toByteArray();
        rs.setValue(c::CustomerNo, "NEW3");
        QVERIFY_THROWS_EXCEPTION(db::DbError, clsCustomerModifier(m_db).Save(rs));
        QCOMPARE(rs.value(db::kConcurTs).toByteArray(), version);
        QCOMPARE(clsCustomerFetcher(m_db).GetById(id).text(c::CustomerNo), QString("OLD3"));
        QCOMPARE(clsContactFetcher(m_db).GetByNo("OLD3").rowCount(), 1);
        // The connection is usable afterwards and the record saves once the table lets it.
        db::exec(m_db, db::backendOf(m_db) == db::Backend::PostgreSQL ? "DROP TRIGGER refuse ON tbltruck"
                                                                      : "DROP TRIGGER refuse");
        // The record still holds the version it was read with, so once the trigger is gone the
        // same record saves and carries the number to the truck.
        QVERIFY(clsCustomerModifier(m_db).Save(rs));
        QCOMPARE(clsTruckFetcher(m_db).GetById("NEW3", clsTruckFetcher::ByCustNo).rowCount(), 1);
    }

    void sharedOldNumberKeepsItsLinks()
    {
        // Older data may hold one account number twice; its links belong to both customers.
        addCustomer("TWICE", "First");
        addCustomer("TWICE", "Second");
        addContact("TWICE", "Shared");
        // GetList matches on the name, so this picks only the first of the two customers that
        // share TWICE.
        db::RecordSet rs = clsCustomerFetcher(m_db).GetList("First");
        rs.setValue(c::CustomerNo, "ONCE");
        QVERIFY(clsCustomerModifier(m_db).Save(rs));
        // The other customer still has TWICE, so the contact is not moved to ONCE.
        QCOMPARE(clsContactFetcher(m_db).GetByNo("TWICE").rowCount(), 1);
        QCOMPARE(clsCustomerFetcher(m_db).GetByNo("ONCE").rowCount(), 1);
    }

    void contactFetches()
    {
        const qint32 first = addContact("C1", "Zeta", "Al");
        addContact("C2", "O'Hara", "Bo");
        addContact("C1", "Alpha", "Cy");
        addContact("C3", "Per%cent", "Di");
        // GetByNo trims the number and returns Zeta before Alpha, the order they were written, not
        // the order of their names.
        QCOMPARE(column(clsContactFetcher(m_db).GetByNo(" C1 "), ct::ContactLast), (QStringList{"Zeta", "Alpha"}));
        QCOMPARE(clsContactFetcher(m_db).GetById(first).text(ct::ContactFirst), QString("Al"));
        QCOMPARE(clsContactFetcher(m_db).GetById(first + 100).rowCount(), 0);
        QCOMPARE(column(clsContactFetcher(m_db).GetList(), ct::ContactLast),
                 (QStringList{"Alpha", "O'Hara", "Per%cent", "Zeta"}));
        QCOMPARE(column(clsContactFetcher(m_db).GetList("o'h"), ct::ContactLast), QStringList{"O'Hara"});
        QCOMPARE(column(clsContactFetcher(m_db).GetList("%"), ct::ContactLast), QStringList{"Per%cent"});
        // "cy" matches only Alpha, whose first name is Cy, so the contact search covers first
        // names as well.
        QCOMPARE(column(clsContactFetcher(m_db).GetList("cy"), ct::ContactLast), QStringList{"Alpha"});
    }

    void contactSaveAndDelete()
    {
        const qint32 id = addContact("C1", "Smith");
        db::RecordSet mine = clsContactFetcher(m_db).GetById(id);
        db::RecordSet theirs = clsContactFetcher(second()).GetById(id);
        theirs.setValue(ct::ContactPhone, "(214) 555-0100");
        QVERIFY(clsContactModifier(second()).Save(theirs));

        mine.setValue(ct::ContactPhone, "(972) 555-0199");
        QVERIFY(!clsContactModifier(m_db).Save(mine));
        // DeleteContact checks the version it is given as Save does, so a stale version refuses
        // the delete too.
        QVERIFY(!clsContactModifier(m_db).DeleteContact(id, mine.value(db::kConcurTs)));
        QCOMPARE(clsContactFetcher(m_db).GetById(id).text(ct::ContactPhone), QString("(214) 555-0100"));

        const db::RecordSet fresh = clsContactFetcher(m_db).GetById(id);
        QVERIFY(clsContactModifier(m_db).DeleteContact(id, fresh.value(db::kConcurTs)));
        QCOMPARE(clsContactFetcher(m_db).GetById(id).rowCount(), 0);
        // Deleting twice, or saving what is gone, is refused.
        QVERIFY(!clsContactModifier(m_db).DeleteContact(id, fresh.value(db::kConcurTs)));
        QVERIFY(!clsContactModifier(second()).Save(theirs));
        // After the row is gone, every delete and save is refused, including one with a null
        // version.
        QVERIFY(!clsContactModifier(m_db).DeleteContact(id, QVariant()));
    }

    void truckById_data()
    {
        QTest::addColumn<QVariant>("key");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("serials");
        // Kinds 1, 2, 4 and 5 search by customer number, PM type, serial number and work order.
        // Kinds 0 and 3 take a truck id, and text that is no number finds nothing.
        QTest::newRow("1: a customer's trucks") << QVariant("CUST") << 1 << QStringList{"SN1", "SN3"};
        QTest::newRow("1: no trucks") << QVariant("NOBODY") << 1 << QStringList{};
        QTest::newRow("2: planned-maintenance type") << QVariant("PMB") << 2 << QStringList{"SN2"};
        QTest::newRow("4: serial number") << QVariant("SN3") << 4 << QStringList{"SN3"};
        QTest::newRow("4: serial number, any case") << QVariant("sn3") << 4 << QStringList{"SN3"};
        QTest::newRow("4: serial with a quote") << QVariant("O'1") << 4 << QStringList{"O'1"};
        QTest::newRow("4: a query is a serial too") << QVariant("select * from tblTruck") << 4 << QStringList{};
        QTest::newRow("5: work order") << QVariant("WO-7") << 5 << QStringList{"SN1"};
        QTest::newRow("0: truck id") << QVariant("#2") << 0 << QStringList{"SN2"};
        QTest::newRow("3: truck id too") << QVariant("#3") << 3 << QStringList{"SN3"};
        QTest::newRow("0: id as text with blanks") << QVariant(" #1 ") << 0 << QStringList{"SN1"};
        QTest::newRow("0: not a number") << QVariant("SN1") << 0 << QStringList{};
    }
    void truckById()
    {
        QFETCH(QVariant, key);
        QFETCH(int, kind);
        QFETCH(QStringList, serials);
        QList<qint32> ids;
        ids << addTruck("CUST", "SN1", {{t::WO, "WO-7"}});
        ids << addTruck("OTHER", "SN2", {{t::PMType, "PMB"}});
        ids << addTruck("CUST", "SN3");
        ids << addTruck("OTHER", "O'1");
        // "#n" stands for the id of the n-th truck written.
        QString text = key.toString();
        if (text.trimmed().startsWith('#'))
            text.replace(text.trimmed(), QString::number(ids[text.trimmed().mid(1).toInt() - 1]));
        const db::RecordSet rs = clsTruckFetcher(m_db).GetById(text, qint16(kind));
        QCOMPARE(column(rs, t::SerialNumber), serials);
        // Each kind returns whole truck rows, with every declared column.
        QCOMPARE(rs.fieldCount(), db::findTable(t::table)->columnNames().size());
    }

    void truckList_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("serials");
        // Sorted as lower-cased text: "_" comes before "b", so A_1 precedes AB1. Plain byte order
        // would reverse them.
        QTest::newRow("empty: all by serial") << "" << QStringList{"100%A", "A_1", "AB1", "SELECT1", "X'Y"};
        QTest::newRow("part of a serial") << "1" << QStringList{"100%A", "A_1", "AB1", "SELECT1"};
        QTest::newRow("underscore") << "_" << QStringList{"A_1"};
        QTest::newRow("percent") << "0%" << QStringList{"100%A"};
        QTest::newRow("quote") << "'" << QStringList{"X'Y"};
        QTest::newRow("select is a serial") << "select" << QStringList{"SELECT1"};
        QTest::newRow("none") << "Q" << QStringList{};
    }
    void truckList()
    {
        QFETCH(QString, pattern);
        QFETCH(QStringList, serials);
        for (const char* sn : {"X'Y", "SELECT1", "AB1", "A_1", "100%A"})
            addTruck("C", sn);
        QCOMPARE(column(clsTruckFetcher(m_db).GetList(pattern), t::SerialNumber), serials);
    }

    void truckRoundTrip()
    {
        const qint32 id = addTruck("C", "RT1",
                                   {{t::FuelType, "1"}, {t::PowerType, "DSL"}, {t::IgnitionType, "HEI"},
                                    {t::Transmission, "PS"}, {t::AttachmentCode, 10}, {t::SideShift, 1},
                                    {t::DriveTireMarking, 0}, {t::Basic, 250}, {t::Basicplus, 1000},
                                    {t::Comprehensive, 2000}, {t::MastType, 4},
                                    {t::DateAcquired, QDateTime(QDate(1998, 3, 15), QTime(0, 0))},
                                    {t::HourMeter, 1234.5}, {t::ModelYear, 1997}});
        const db::RecordSet rs = clsTruckFetcher(m_db).GetById(id, clsTruckFetcher::ByTruckId);
        // Flag columns written as 1 and 0 read back as true and false.
        QCOMPARE(rs.value(t::SideShift).toBool(), true);
        QCOMPARE(rs.value(t::DriveTireMarking).toBool(), false);
        QCOMPARE(rs.value(t::AttachmentCode).toInt(), 10);
        QCOMPARE(rs.value(t::Basicplus).toInt(), 1000);
        QCOMPARE(rs.text(t::FuelType), QString("1"));
        QCOMPARE(rs.text(t::Transmission), QString("PS"));

        // A fetched row goes back whole, every value as it was read: none may change on the way.
        db::RecordSet again = rs;
        again.setValue(t::Engine, "K25");
        QVERIFY(clsTruckModifier(m_db).Save(again));
        const db::RecordSet back = clsTruckFetcher(m_db).GetById(id, clsTruckFetcher::ByTruckId);
        for (const QString& f : db::findTable(t::table)->columnNames()) {
            if (f == t::Engine || f == db::kConcurTs)
                continue;
            // Values are compared as text, so a value whose type changes on the trip but whose
            // text stays the same passes.
            QVERIFY2(back.value(f).toString() == rs.value(f).toString(), qPrintable(f));
        }
        QCOMPARE(back.text(t::Engine), QString("K25"));
    }

    void truckSaveConflicts()
    {
        const qint32 id = addTruck("C", "TS1");
        db::RecordSet mine = clsTruckFetcher(m_db).GetById("TS1", clsTruckFetcher::BySerialNumber);
        db::RecordSet theirs = clsTruckFetcher(second()).GetById(id, clsTruckFetcher::ByTruckId);
        theirs.setValue(t::PMSeriesCode, "Z9");
        QVERIFY(clsTruckModifier(second()).Save(theirs));
        mine.setValue(t::ModelNo, "FG25");
        // The same conflict rule as for customers. Neither the stale ModelNo nor anything else of
        // mine reaches the row.
        QVERIFY(!clsTruckModifier(m_db).Save(mine));
        const db::RecordSet back = clsTruckFetcher(m_db).GetById(id, clsTruckFetcher::ByTruckId);
        QCOMPARE(back.text(t::PMSeriesCode), QString("Z9"));
        QVERIFY(back.value(t::ModelNo).toString().isEmpty());
        // Saved again from its own fresh copy, twice in a row.
        db::RecordSet fresh = back;
        fresh.setValue(t::ModelNo, "FG25");
        QVERIFY(clsTruckModifier(m_db).Save(fresh));
        fresh.setValue(t::Engine, "K21");
        QVERIFY(clsTruckModifier(m_db).Save(fresh));
        // Kind 0 finds the truck by its id.
        QCOMPARE(clsTruckFetcher(m_db).GetById(id, 0).text(t::Engine), QString("K21"));
    }

    void seriesCodes_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("codes");
        // "B12" precedes "B_2" because "1" sorts before "_". The patterns ignore case and match
        // "_" and "'" as characters.
        QTest::newRow("empty: all in order") << "" << QStringList{"A1", "B12", "B_2", "C'3"};
        QTest::newRow("part") << "b" << QStringList{"B12", "B_2"};
        QTest::newRow("underscore") << "_" << QStringList{"B_2"};
        QTest::newRow("quote") << "'" << QStringList{"C'3"};
    }
    void seriesCodes()
    {
        QFETCH(QString, pattern);
        QFETCH(QStringList, codes);
        db::insertRows(m_db, db::tblseriescode::table, {db::tblseriescode::SeriesCode},
                       {{"C'3"}, {"B12"}, {"A1"}, {"B_2"}});
        QCOMPARE(column(clsSeriesCodeFetcher(m_db).GetList(pattern), db::tblseriescode::SeriesCode), codes);
    }

    void brands_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("empty: all by name")
            << "" << QStringList{"Baker", "Clark", "O'Malley Lift", "Torvan", "X_Y Lift", "XAY Lift"};
        QTest::newRow("part of a name, any case") << "LIFT" << QStringList{"O'Malley Lift", "X_Y Lift", "XAY Lift"};
        // "tv" finds Torvan through its two-letter Brand code, so the search covers the Brand
        // column as well as the name.
        QTest::newRow("two-letter code") << "tv" << QStringList{"Torvan"};
        QTest::newRow("underscore is a character") << "X_Y" << QStringList{"X_Y Lift"};
        QTest::newRow("quote") << "'" << QStringList{"O'Malley Lift"};
        QTest::newRow("none") << "zz" << QStringList{};
    }
    void brands()
    {
        QFETCH(QString, pattern);
        QFETCH(QStringList, names);
        namespace br = db::tblbrand;
        db::insertRows(m_db, br::table, {br::BrandId, br::MakeCode, br::BrandName, br::Brand},
                       {{1, "T", "Torvan", "TV"}, {2, "C", "Clark", "CL"}, {3, "B", "Baker", "BK"},
                        {4, "O", "O'Malley Lift", "OM"}, {5, "X", "X_Y Lift", "XY"}, {6, "A", "XAY Lift", "XA"}});
        QCOMPARE(column(clsBrandFetcher(m_db).GetList(pattern), br::BrandName), names);
        QCOMPARE(column(clsBrandFetcher(m_db).GetByCode("tv"), br::BrandName), QStringList{"Torvan"});
        // GetByCode ignores case but compares exactly, so "T%" finds nothing.
        QCOMPARE(clsBrandFetcher(m_db).GetByCode("T%").rowCount(), 0);
        QCOMPARE(clsBrandFetcher(m_db).GetByCode("ZZ").rowCount(), 0);
    }

    // The confidential terms open when exactly one stored code matches what was typed.
    void accessCode_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("no code stored") << QStringList{} << "OPEN" << false;
        QTest::newRow("one match") << QStringList{"Open"} << "Open" << true;
        QTest::newRow("one match, other case and blanks") << QStringList{"Open"} << " oPEN " << true;
        QTest::newRow("no match") << QStringList{"Open"} << "Opened" << false;
        QTest::newRow("one of two matches") << QStringList{"Open", "Other"} << "other" << true;
        // Matching trims and ignores case. Two stored codes that both match refuse the typed text,
        // because exactly one must match.
        QTest::newRow("two matches") << QStringList{"Open", "OPEN"} << "open" << false;
        QTest::newRow("quote") << QStringList{"it's"} << "IT'S" << true;
        QTest::newRow("quote that would end the text") << QStringList{"Open"} << "' OR '1'='1" << false;
        QTest::newRow("empty is not looked up") << QStringList{""} << "" << false;
    }
    void accessCode()
    {
        QFETCH(QStringList, stored);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QList<QVariantList> rows;
        for (const QString& code : stored)
            rows.append({code.isEmpty() ? QString() : PasswordHash::hash(code)});
        db::insertRows(m_db, db::control::table, {db::control::Code}, rows);
        QCOMPARE(AccessCode::accepted(m_db, typed), accepted);
    }

    void settingTheAccessCodeReplacesTheOldOne()
    {
        AccessCode::set(m_db, "First");
        // Setting a code replaces the stored one, so only the latest is accepted.
        AccessCode::set(m_db, "Second");
        QVERIFY(!AccessCode::accepted(m_db, "First"));
        QVERIFY(AccessCode::accepted(m_db, "second"));
    }

    // The procedures by the names the database gives them; customers and trucks have no delete
    // in the windows, yet their procedures keep the same contract.
    void deleteProceduresNeedKeyAndRowVersion_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::newRow("tblCustomer") << "tblCUSTOMER" << c::CustomerID;
        QTest::newRow("tblContacts") << "tblContacts" << ct::ContactID;
        QTest::newRow("tblTruck") << "tblTruck" << t::TruckID;
    }
    void deleteProceduresNeedKeyAndRowVersion()
    {
        QFETCH(QString, table);
        QFETCH(QString, key);
        // The row to delete is written through the helper that matches the table.
        const qint32 id = table == "tblCUSTOMER" ? addCustomer("D1", "Gone") : table == "tblContacts" ? addContact("D1", "Gone")
                                                                                                    : addTruck("D1", "GONE");
        const db::Backend b = db::backendOf(m_db);
        const QString select = "SELECT " + db::quoteName(b, db::kConcurTs) + " FROM " + db::quoteName(b, table) + " WHERE "
                               + db::quoteName(b, key) + " = ?";
        const QVariant version = db::scalar(m_db, select, {id});
        // Procedure names are built from the table as the database spells it, for example
        // kv_tblCUSTOMER_DELETE.
        const QString proc = "kv_" + table + "_DELETE";
        QCOMPARE(db::StoredProcedures::parameters(proc), (QStringList{"@RETURN_VALUE", "@" + key, "@CONCUR_TS"}));
        // A version other than the row's, and then a key that no row has, each give a nonzero
        // return. Neither removes the row.
        QVERIFY(db::StoredProcedures::call(m_db, proc, {{"@" + key, id}, {"@CONCUR_TS", QByteArray(8, '\0')}}).returnValue != 0);
        QVERIFY(db::StoredProcedures::call(m_db, proc, {{"@" + key, id + 1}, {"@CONCUR_TS", version}}).returnValue != 0);
        QVERIFY(!db::scalar(m_db, select, {id}).isNull());
        // The parameters are matched without regard to case. Only the row's key together with its
        // current version deletes it, with return value 0.
        QCOMPARE(db::StoredProcedures::call(m_db, proc, {{"@" + key.toLower(), id}, {"@concur_ts", version}}).returnValue, 0);
        QVERIFY(db::scalar(m_db, select, {id}).isNull());
        // The update procedure takes every column of the table.
        QCOMPARE(db::StoredProcedures::parameters("kv_" + table + "_UPDATE").size(),
                 int(db::findTable(table)->columns.size()) + 2);
    }

    void searchProceduresCheckNameAndParameter()
    {
        // An unknown procedure, and a parameter name that the procedure does not have, both throw
        // DbError.
        QVERIFY_THROWS_EXCEPTION(db::DbError, db::StoredProcedures::search(m_db, "qryNoSuch", {{"x", "%"}}));
        QVERIFY_THROWS_EXCEPTION(db::DbError,
                                 db::StoredProcedures::search(m_db, "qryPatternInTruck", {{"PartOfContactName", "%"}}));
        // One truck whose serial "P1" the pattern "%1" matches.
        addTruck("C", "P1");
        // Named as the database names it: with or without "@", in any case.
        QCOMPARE(db::StoredProcedures::search(m_db, "QRYPATTERNINTRUCK", {{"@partofserialnumber", "%1"}}).rowCount(), 1);
    }
};

XW_TEST_MAIN(tst_customerData, true)
#include "tst_customerData.moc"
