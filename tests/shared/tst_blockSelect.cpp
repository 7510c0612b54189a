// Reading in blocks straight from the driver gives what the ordinary reading gives, whole or in
// pages, with parameters.
#include "TestMain.h"

#include "db/BlockSelect.h"
#include "db/CustomerTable.h"
#include "db/DbError.h"
#include "db/Sql.h"

#include <optional>

namespace c = db::tblcustomer;

class tst_blockSelect : public QObject
{
    Q_OBJECT

    std::optional<TestDatabase> m_tdb;
    QSqlDatabase m_db;

private slots:
    void initTestCase()
    {
        // Kept in an optional, so the database is made in initTestCase and torn down in
        // cleanupTestCase, after the connection has gone.
        m_tdb.emplace();
        m_db = m_tdb->open();
        // More rows than one block, with the values that go wrong first: nulls, quotes, letters
        // beyond ASCII, texts longer than the reader's buffers inside a block, numbers, date-times
        // that repeat and change.
        QList<QVariantList> rows;
        // Numbers run N0000 to N0699; names are null when i % 7 == 0 and markups when i % 5 == 0;
        // comments are 10 characters, or 256 + i where i % 100 == 3 (259 for i = 3, 859 for i =
        // 603), or 3000 for i = 350; start dates are null when i % 11 == 0 and fall on days 1 to
        // 14.
        for (int i = 0; i < 700; ++i)
            rows.append({QString("N%1").arg(i, 4, 10, QChar('0')), i % 7 == 0 ? QVariant() : QVariant(QString("Café O'Brien ✓ %1").arg(i)),
                         i % 5 == 0 ? QVariant() : QVariant(1.25 + i),
                         QString(i == 350 ? 3000 : i % 100 == 3 ? 256 + i : 10, QChar(u'é')),
                         i % 11 == 0 ? QVariant() : QVariant(QDateTime(QDate(2004, 3, 1 + i / 50), QTime(i % 3, 5)))});
        // All inserts and the updates below are committed together.
        db::Transaction tx(m_db);
        db::insertRows(m_db, c::table, {c::CustomerNo, c::CustomerName, c::CusMarkUp, c::CusComments, c::CusStartDate}, rows);
        // Date-times and numbers in the forms a driver may hand over as text, the usual and others.
        const QStringList dates = {"2004-03-05T10:11:12", "2004-03-05", "2004-03-05 10:11:12.5", "1899-12-30 14:05:00",
                                   "2004-03-05 10:11:12.123456"};
        // Row i + 1 gets date i, so N0001 to N0005 hold the five forms.
        for (int i = 0; i < dates.size(); ++i)
            db::exec(m_db, db::sqlText(m_db, QString("UPDATE {tblCustomer} SET {CusStartDate} = '%1' WHERE {CustomerNo} = 'N%2'")
                                                 .arg(dates[i]).arg(i + 1, 4, 10, QChar('0'))));
        // Written unquoted, so the database evaluates each one; rows N0011 to N0015 take them.
        const QStringList numbers = {"0.1 + 0.2", "1e-7", "-123456789.125", "1e300", "0"};
        for (int i = 0; i < numbers.size(); ++i)
            db::exec(m_db, db::sqlText(m_db, QString("UPDATE {tblCustomer} SET {CusMarkUp} = %1 WHERE {CustomerNo} = 'N%2'")
                                                 .arg(numbers[i]).arg(i + 11, 4, 10, QChar('0'))));
        tx.commit();
    }
    void cleanupTestCase()
    {
        // The handle is dropped before the connection is closed and the database is removed.
        m_db = QSqlDatabase();
        db::closeConnection();
        m_tdb.reset();
    }

    // Each row is SQL with braced names that sqlText resolves for the backend, plus its
    // parameters.
    void sameAsOrdinaryReading_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("params");
        QTest::newRow("text, numbers and nulls")
            << "SELECT {CustomerID}, {CustomerNo}, {CustomerName}, {CusMarkUp} FROM {tblCustomer} ORDER BY {CustomerNo}"
            << QVariantList{};
        QTest::newRow("a text longer than the buffers")
            << "SELECT {CustomerNo}, {CusComments} FROM {tblCustomer} ORDER BY {CustomerNo}"
            << QVariantList{};
        QTest::newRow("date-times")
            << "SELECT {CustomerNo}, {CusStartDate} FROM {tblCustomer} ORDER BY {CustomerNo}"
            << QVariantList{};
        QTest::newRow("row versions") << "SELECT {CustomerNo}, {concur_ts} FROM {tblCustomer} ORDER BY {CustomerNo}"
            << QVariantList{};
        // With no rows, only the field names can be compared.
        QTest::newRow("no rows") << "SELECT {CustomerID}, {CustomerName} FROM {tblCustomer} WHERE 1 = 0" << QVariantList{};
        const QString byNumber = "SELECT {CustomerNo}, {CustomerName} FROM {tblCustomer} WHERE {CustomerNo} > ? ORDER BY {CustomerNo}";
        // Numbers above "N0600" select N0601 to N0699, which is 99 rows.
        QTest::newRow("a text parameter") << byNumber << QVariantList{QString("N0600")};
        QTest::newRow("a text parameter beyond ASCII")
            << "SELECT {CustomerNo} FROM {tblCustomer} WHERE {CustomerName} = ?" << QVariantList{QString("Café O'Brien ✓ 8")};
        QTest::newRow("number parameters")
            << "SELECT {CustomerNo} FROM {tblCustomer} WHERE {CustomerID} > ? AND {CusMarkUp} < ? ORDER BY {CustomerNo}"
            << QVariantList{qlonglong(600), 680.5};
        // A typed null: "= NULL" matches no row, so both readings must agree on an empty result.
        QTest::newRow("a null parameter") << "SELECT {CustomerNo} FROM {tblCustomer} WHERE {CustomerName} = ?"
                                          << QVariantList{QVariant(QMetaType::fromType<QString>())};
    }
    void sameAsOrdinaryReading()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, params);
        const QString text = db::sqlText(m_db, sql);
        // The ordinary reading is the reference that both block readings are compared against.
        const db::RecordSet slow = db::select(m_db, text, params);
        // Whole, and in pages of a few rows that end inside the driver's blocks.
        db::RecordSet fast = db::selectInBlocks(m_db, text, params);
        db::BlockReader reader(m_db, text, params);
        QVector<QVariantList> paged;
        // Reading stops at the first empty page; with 700 rows that means seven full pages of 97
        // and then one of 21.
        for (db::RecordSet page = reader.next(97).toRecordSet(); !page.isEmpty(); page = reader.next(97).toRecordSet()) {
            QVERIFY(page.rowCount() <= 97);
            for (int r = 0; r < page.rowCount(); ++r)
                paged << page.row(r);
        }
        // The pages joined together must match the whole block read, row for row.
        QCOMPARE(paged.size(), fast.rowCount());
        for (int r = 0; r < paged.size(); ++r)
            QCOMPARE(paged[r], fast.row(r));
        QCOMPARE(fast.fieldNames(), slow.fieldNames());
        QCOMPARE(fast.rowCount(), slow.rowCount());
        for (int r = 0; r < slow.rowCount(); ++r) {
            for (int f = 0; f < slow.fieldCount(); ++f) {
                const QVariant a = fast.row(r).value(f), b = slow.row(r).value(f);
                // Compared by nullness and text, because the two readings may hand back different
                // QVariant types for the same value.
                QVERIFY2(a.isNull() == b.isNull() && a.toString() == b.toString(),
                         qPrintable(QString("row %1 %2: %3 / %4").arg(r).arg(slow.fieldName(f), a.toString(), b.toString())));
            }
        }
    }

    void failuresAreThrown()
    {
        // SQL that cannot run must throw DbError rather than return an empty set.
        QVERIFY_THROWS_EXCEPTION(db::DbError, db::selectInBlocks(m_db, "SELECT nothing FROM nowhere"));
        // The connection goes on working.
        QCOMPARE(db::selectInBlocks(m_db, db::sqlText(m_db, "SELECT {CustomerNo} FROM {tblCustomer}")).rowCount(), 700);
    }
};

XW_TEST_MAIN(tst_blockSelect, true)
#include "tst_blockSelect.moc"
