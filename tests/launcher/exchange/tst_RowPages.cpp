// The export's pages, put together, are the query's rows in its order, whatever the page size:
// keys repeated across a page's end, keys that differ only in letter case, null keys, one key
// longer than a page, a key named through its table or an alias, and a query read by skipping.
#include "TestMain.h"

#include "RowPages.h"

#include "db/ContactsTable.h"
#include "db/CustomerTable.h"
#include "db/Sql.h"

#include <optional>

class tst_RowPages : public QObject
{
    Q_OBJECT

    std::optional<TestDatabase> m_tdb;
    // The connection is opened once in initTestCase and shared by every data row; it is cleared
    // before closeConnection so that no handle outlives the database.
    QSqlDatabase m_db;

private slots:
    void initTestCase()
    {
        m_tdb.emplace();
        m_db = m_tdb->open();
        QList<QVariantList> contacts;
        // Gives each contact its CustNo. Ids with id % 13 == 5 (5, 18, 44, 57) get NULL, and ids
        // 20 to 35 get "BIG". For the rest, id 9 gives "c02" and ids 10 to 12 give "C02", so keys
        // that differ only in letter case sit next to each other.
        const auto number = [](int id) -> QVariant {
            if (id % 13 == 5)
                return QVariant(QMetaType::fromType<QString>()); // a few without a customer
            if (id >= 20 && id < 36)
                return QStringLiteral("BIG"); // longer than the small pages
            if (id % 4 == 1)
                return QString("c%1").arg(id / 4, 2, 10, QChar('0')); // beside "C.." of the next id
            return QString("C%1").arg((id - 1) / 4, 2, 10, QChar('0'));
        };
        for (int id = 1; id <= 60; ++id)
            contacts.append({id, number(id), QString("Last %1").arg(id)});
        QList<QVariantList> customers;
        // The customers are C00 to C19 with index 7 as "BIG", so the LEFT JOIN query joins BIG to
        // its sixteen contacts.
        for (int i = 0; i < 20; ++i)
            customers.append({i + 1, i == 7 ? QString("BIG") : QString("C%1").arg(i, 2, 10, QChar('0')), QString("Name %1").arg(i)});
        // Both tables are filled inside one transaction, which is committed before any data row
        // runs.
        db::Transaction tx(m_db);
        db::insertRows(m_db, db::tblcontacts::table, {db::tblcontacts::ContactID, db::tblcontacts::CustNo, "ContactLast"}, contacts);
        db::insertRows(m_db, db::tblcustomer::table, {"CustomerID", "CustomerNo", "CustomerName"}, customers);
        tx.commit();
    }
    void cleanupTestCase()
    {
        m_db = QSqlDatabase();
        db::closeConnection();
        m_tdb.reset();
    }

    void pagesMakeTheRows_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("pageValues");
        const QList<QPair<const char*, QString>> queries = {
            {"unique key", "SELECT * FROM {tblContacts} ORDER BY {ContactID}"},
            {"repeated, case-blind and null keys",
             "SELECT {ContactID}, {CustNo} FROM {tblContacts} ORDER BY {CustNo}, {ContactID}"},
            {"key named through its table",
             "SELECT {tblCustomer}.{CustomerNo}, {tblContacts}.{ContactID} FROM {tblCustomer} LEFT JOIN {tblContacts} "
             "ON {tblCustomer}.{CustomerNo} = {tblContacts}.{CustNo} "
             "ORDER BY {tblCustomer}.{CustomerNo}, {tblContacts}.{ContactID}"},
            {"key named by an alias",
             "SELECT {tblContacts}.{ContactID} AS tblContacts_ContactID, {CustNo} FROM {tblContacts} "
             "ORDER BY {tblContacts}.{ContactID}"},
            {"key absent from the rows", "SELECT {CustNo} FROM {tblContacts} ORDER BY {ContactID}"},
            {"read by skipping", "SELECT {ContactID}, {CustNo} FROM {tblContacts} WHERE {ContactID} > 3 ORDER BY {ContactID}"},
        };
        // Each of the six queries is paired with four page sizes, giving twenty-four data rows.
        for (const auto& [name, sql] : queries)
            for (int values : {2, 7, 20, 200000})
                QTest::addRow("%s, %d values", name, values) << sql << values;
    }
    void pagesMakeTheRows()
    {
        QFETCH(QString, sql);
        QFETCH(int, pageValues);
        const QString text = db::sqlText(m_db, sql);
        const db::RecordSet all = db::select(m_db, text);
        QVERIFY(all.rowCount() > 0);
        // total() must agree with the row count of the plain select before any page is read.
        RowPages pages(m_db, text, pageValues);
        QCOMPARE(pages.total(), qint64(all.rowCount()));
        int r = 0;
        // Pages are read until an empty one arrives; r runs through the full result, so each page
        // row is compared with the row at the same place in the query's order.
        for (db::RecordSet page = pages.next().toRecordSet(); !page.isEmpty(); page = pages.next().toRecordSet()) {
            QCOMPARE(page.fieldCount(), all.fieldCount());
            for (int p = 0; p < page.rowCount(); ++p, ++r) {
                QVERIFY2(r < all.rowCount(), "more rows than the query gives");
                for (int f = 0; f < all.fieldCount(); ++f) {
                    const QVariant a = page.row(p).at(f), b = all.row(r).at(f);
                    // Values are compared by null-ness and text, so a paged value and a selected
                    // value of different variant types still match when they print the same.
                    QVERIFY2(a.isNull() == b.isNull() && a.toString() == b.toString(),
                             qPrintable(QString("row %1 %2: %3 / %4").arg(r).arg(all.fieldName(f), a.toString(), b.toString())));
                }
            }
        }
        // Catches pages that end before the query's last row.
        QCOMPARE(r, all.rowCount());
    }
};

XW_TEST_MAIN(tst_RowPages, true)
#include "tst_RowPages.moc"
