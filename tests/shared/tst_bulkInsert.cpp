// Rows written in bulk (one JSON text or one array per column a statement) are stored exactly as
// the same rows written as VALUES lists with every value bound alone: same values, same types.
#include "TestMain.h"

#include "db/BulkInsert.h"
#include "db/DbError.h"
#include "db/Sql.h"

#include <cmath>
#include <limits>
#include <optional>

namespace {

// One value column per kind; both tables also have the key k.
const QStringList kColumns{"i", "si", "bi", "r", "s", "d", "b"};

} // namespace

class tst_bulkInsert : public QObject
{
    Q_OBJECT

    std::optional<TestDatabase> m_tdb;
    QSqlDatabase m_db;
    int m_key = 0;

    bool sqlite() const { return TestDatabase::backend() == db::Backend::SQLite; }

    // What the database holds in a column, with its type on SQLite (long texts by their digest
    // and ends, as the drivers read a long value slowly or cut it).
    QString shown(const QString& column) const
    {
        const QString c = column;
        // On SQLite, typeof and quote give the storage class and the exact literal, and a text
        // over 1000 characters is shown by its length and its first and last 50; on PostgreSQL a
        // null shows as 'null' and a long text by its md5. Each form is never null, so the
        // concatenation in dump never turns into null.
        return sqlite() ? QString("CASE WHEN length(%1) > 1000 THEN 'long:' || length(%1) || quote(substr(%1, 1, 50)) || quote(substr(%1, -50)) "
                                  "ELSE typeof(%1) || ':' || quote(%1) END").arg(c)
                        : QString("CASE WHEN %1 IS NULL THEN 'null' WHEN length(%1::text) > 1000 THEN 'md5:' || md5(%1::text) "
                                  "ELSE 'v:' || %1::text END").arg(c);
    }
    QString stored(const QString& table, int key, const QString& column)
    {
        return db::scalar(m_db, QString("SELECT %1 FROM %2 WHERE k = ?").arg(shown(column), table), {key}).toString();
    }
    // Every row of a table in key order.
    QStringList dump(const QString& table)
    {
        QStringList parts;
        for (const QString& c : kColumns)
            parts << shown(c);
        // Each row becomes one string of the parts joined by " | ", read in key order so the two
        // tables line up.
        QSqlQuery q = db::exec(m_db, QString("SELECT %1 FROM %2 ORDER BY k").arg(parts.join(" || ' | ' || "), table));
        QStringList all;
        while (q.next())
            all << q.value(0).toString();
        return all;
    }
    // Whether the bulk form carries the value, rather than sending it as a VALUES list.
    bool carried(const QString& column, const QVariant& value)
    {
        // encode only builds the statements and writes nothing.
        const db::BulkInsert bulk(m_db, "bulk_a", {"k", column});
        const auto statements = bulk.encode({{0, value}});
        // Carried means one statement that has parameters; a value the bulk form cannot carry
        // gives a statement without them, which the test treats as a VALUES list.
        return statements.size() == 1 && !statements.front().params.isEmpty();
    }
    // Writes one row and tells whether the database took it.
    bool tryWrite(bool asBulk, const QString& table, int key, const QString& column, const QVariant& value)
    {
        // Only DbError counts as a refusal; any other exception fails the test.
        try {
            if (asBulk)
                db::BulkInsert(m_db, table, {"k", column}).insert({{key, value}});
            else
                db::insertValueLists(m_db, table, {"k", column}, {{key, value}});
            return true;
        } catch (const db::DbError&) {
            return false;
        }
    }

private slots:
    void initTestCase()
    {
        m_tdb.emplace();
        m_db = m_tdb->open();
        // The same kinds on both backends; citext on PostgreSQL stands beside NOCASE text on
        // SQLite.
        const QString types = sqlite() ? "k INTEGER, i INTEGER, si INTEGER, bi INTEGER, r REAL, s TEXT COLLATE NOCASE, d TIMESTAMP, b BLOB"
                                       : "k integer, i integer, si smallint, bi bigint, r double precision, s citext, d timestamp, b bytea";
        // Two identical tables, one for each way of writing.
        for (const char* table : {"bulk_a", "bulk_b"})
            db::exec(m_db, QString("CREATE TABLE %1 (%2)").arg(table, types));
    }
    void cleanupTestCase()
    {
        m_db = QSqlDatabase();
        db::closeConnection();
        m_tdb.reset();
    }

    // Each value goes into every kind of column, once each way; where the database refuses it
    // one way it must refuse it the other. Listed: the columns where the value goes as VALUES
    // lists on SQLite and on PostgreSQL ("*": all of them).
    void storesWhatBoundValuesStore_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QStringList>("valuesOnSqlite");
        QTest::addColumn<QStringList>("valuesOnPg");
        // none: carried in bulk in every column; "*": sent as VALUES lists in every column.
        const QStringList none, all{"*"};
        // On PostgreSQL, date-times go as VALUES lists into the non-temporal columns, and bytes
        // into the non-binary ones.
        const QStringList notTemporal{"i", "si", "bi", "r", "s", "b"}, notBinary{"i", "si", "bi", "r", "s", "d"};
        const QDateTime when(QDate(2004, 3, 5), QTime(14, 5, 6, 789));
        QTest::newRow("int") << QVariant(5) << none << none;
        QTest::newRow("negative int") << QVariant(-7) << none << none;
        QTest::newRow("64-bit int") << QVariant(qint64(1) << 62) << none << none;
        QTest::newRow("64-bit extremes") << QVariant(std::numeric_limits<qint64>::min()) << none << none;
        // sqliteodbc binds it as a signed 32-bit number
        QTest::newRow("unsigned beyond int") << QVariant(4000000000u) << all << none;
        QTest::newRow("double not exact in decimal") << QVariant(0.1 + 0.2) << none << none;
        QTest::newRow("a third") << QVariant(1.0 / 3) << none << none;
        QTest::newRow("whole double") << QVariant(12.0) << none << none;
        QTest::newRow("big whole double") << QVariant(1e21) << none << none;
        QTest::newRow("whole double of 17 digits") << QVariant(1e16) << none << none;
        QTest::newRow("small negative") << QVariant(-1.5e-7) << none << none;
        QTest::newRow("tenth") << QVariant(0.1) << none << none;
        QTest::newRow("negative zero") << QVariant(-0.0) << none << none;
        QTest::newRow("smallest double") << QVariant(5e-324) << none << none;
        QTest::newRow("largest double") << QVariant(std::numeric_limits<double>::max()) << none << none;
        QTest::newRow("money") << QVariant(1234567.89) << none << none;
        QTest::newRow("float") << QVariant(0.1f) << none << none;
        QTest::newRow("NaN") << QVariant(std::nan("")) << none << none;
        QTest::newRow("infinity") << QVariant(std::numeric_limits<double>::infinity()) << all << none;
        QTest::newRow("minus infinity") << QVariant(-std::numeric_limits<double>::infinity()) << all << none;
        QTest::newRow("true") << QVariant(true) << none << none;
        QTest::newRow("false") << QVariant(false) << none << none;
        QTest::newRow("text") << QVariant("Acme Lift") << none << none;
        QTest::newRow("empty text") << QVariant(QString("")) << none << none;
        QTest::newRow("null text") << QVariant(QString()) << none << none;
        QTest::newRow("quotes and backslashes") << QVariant(QString(R"(a"b'c\d\\ "" \")")) << none << none;
        QTest::newRow("control characters") << QVariant(QString("a\tb\nc\rd\x01\x1f\x7f")) << none << none;
        // escaped characters at either end of a text, where a run of plain ones starts and stops
        QTest::newRow("quote first, backslash last") << QVariant(QString("\"a\\")) << none << none;
        QTest::newRow("backslash first, quote last") << QVariant(QString("\\a\"")) << none << none;
        QTest::newRow("only escaped characters") << QVariant(QString("\"\\\"\\")) << none << none;
        QTest::newRow("control characters at the ends") << QVariant(QString("\x01a\x1f")) << none << none;
        QTest::newRow("accents and symbols") << QVariant(QString("é ’ € ü ß 𝄞")) << none << none;
        QTest::newRow("array and JSON syntax") << QVariant(QString(R"({a,b} [1,"x"] NULL null (c))")) << none << none;
        QTest::newRow("blanks") << QVariant(QString("  x  ")) << none << none;
        QTest::newRow("number as text") << QVariant(QString("12")) << none << none;
        QTest::newRow("decimal as text") << QVariant(QString("12.50")) << none << none;
        QTest::newRow("date as text") << QVariant(QString("2004-03-05 14:05:06")) << none << none;
        QTest::newRow("NULL as text") << QVariant(QString("NULL")) << none << none;
        // A NUL character goes as a VALUES list into every column on both backends.
        QTest::newRow("NUL character") << QVariant(QString("a") + QChar(0) + "b") << all << all;
        QTest::newRow("date and time") << QVariant(when) << none << notTemporal;
        QTest::newRow("midnight") << QVariant(QDateTime(QDate(2004, 3, 5), QTime(0, 0))) << none << notTemporal;
        QTest::newRow("date before 1900") << QVariant(QDateTime(QDate(1899, 12, 30), QTime(23, 59, 59))) << none << notTemporal;
        QTest::newRow("date only") << QVariant(QDate(2050, 1, 1)) << none << notTemporal;
        QTest::newRow("time only") << QVariant(QTime(1, 2, 3)) << none << notTemporal;
        QTest::newRow("invalid date") << QVariant(QDateTime()) << none << none;
        // On SQLite, bytes always go as VALUES lists, even when empty.
        QTest::newRow("bytes") << QVariant(QByteArray("\x00\x01'\"\\\xff", 6)) << all << notBinary;
        QTest::newRow("empty bytes") << QVariant(QByteArray("")) << all << notBinary;
        QTest::newRow("null bytes") << QVariant(QByteArray()) << none << none;
        QTest::newRow("no value") << QVariant() << none << none;
    }
    void storesWhatBoundValuesStore()
    {
        QFETCH(QVariant, value);
        QFETCH(QStringList, valuesOnSqlite);
        QFETCH(QStringList, valuesOnPg);
        const QStringList asValues = sqlite() ? valuesOnSqlite : valuesOnPg;
        for (const QString& column : kColumns) {
            // For example, a date and time on PostgreSQL into column i is listed in notTemporal,
            // so it is not carried; into column d it is carried.
            const bool expectCarried = !asValues.contains("*") && !asValues.contains(column);
            QVERIFY2(carried(column, value) == expectCarried, qPrintable(column));
            // m_key is kept across data rows, so every write gets a key no earlier write used, and
            // stored finds just that row.
            const int key = ++m_key;
            const bool bound = tryWrite(false, "bulk_a", key, column, value);
            const bool bulk = tryWrite(true, "bulk_b", key, column, value);
            // Both ways must accept the value, or both must refuse it.
            QVERIFY2(bound == bulk, qPrintable(QString("%1: taken as VALUES %2, in bulk %3").arg(column).arg(bound).arg(bulk)));
            if (bound)
                QCOMPARE(stored("bulk_b", key, column), stored("bulk_a", key, column));
        }
    }

    // Many rows through insertRows: several statements (a long text fills one), the order kept,
    // and a row the bulk form cannot carry sending the rest as VALUES lists.
    void manyRowsAsValueListsWouldStoreThem()
    {
        QList<QVariantList> rows;
        // These keys start far above the single-row keys, which is what lets the DELETEs below
        // drop the earlier tests' rows.
        const int base = 100000;
        for (int n = 0; n < 3000; ++n) {
            // Rows 10 to 12 hold 800000 characters each, enough to fill a statement; the other
            // texts mix quotes, a backslash and é, with the "x" left out when n % 7 == 0.
            const QString text = n >= 10 && n <= 12 ? QString(800000, QChar(0xe9)) : QString("Row %1 \"é\" \\ %2").arg(n).arg(n % 7 ? "x" : "");
            // Value i is null every fifth row, bi is n shifted by 40, and d is built from n; for n
            // = 2999 the time is 23:59:00.999. Only on SQLite, row 2500 carries bytes, which go as
            // a VALUES list there, so it tests the fallback.
            rows << QVariantList{base + n,
                                 n % 5 ? QVariant(n * 3) : QVariant(),
                                 n % 3,
                                 qint64(n) << 40,
                                 n / 7.0,
                                 text,
                                 QDateTime(QDate(2000, 1, 1).addDays(n), QTime(n % 24, n % 60, 0, n % 1000)),
                                 sqlite() && n == 2500 ? QVariant(QByteArray("\x01\x02", 2)) : QVariant(QByteArray())};
        }
        QStringList columns{"k"};
        columns << kColumns;
        const auto statements = db::BulkInsert(m_db, "bulk_a", columns).encode(rows);
        // The long texts force the rows into at least two statements.
        QVERIFY(statements.size() >= 2);
        // The first statement is in the bulk form, not a VALUES list.
        QVERIFY(!statements.front().params.isEmpty());
        // Each call returns the number of rows it wrote.
        QCOMPARE(db::insertValueLists(m_db, "bulk_a", columns, rows), qint64(rows.size()));
        QCOMPARE(db::insertRows(m_db, "bulk_b", columns, rows), qint64(rows.size()));
        // Drops the rows left by the single-value test, so each dump holds only these 3000 rows.
        db::exec(m_db, QString("DELETE FROM bulk_a WHERE k < %1").arg(base));
        db::exec(m_db, QString("DELETE FROM bulk_b WHERE k < %1").arg(base));
        const QStringList a = dump("bulk_a"), b = dump("bulk_b");
        QCOMPARE(b.size(), rows.size());
        for (int n = 0; n < a.size(); ++n)
            QCOMPARE(b[n].left(300), a[n].left(300));
        QCOMPARE(b, a);
        // group_concat in rowid order lists the keys in the order the rows were stored.
        if (sqlite()) // the rows arrive in their order: same rowids
            QCOMPARE(db::scalar(m_db, "SELECT group_concat(k) FROM (SELECT k FROM bulk_b ORDER BY rowid)").toString(),
                     db::scalar(m_db, "SELECT group_concat(k) FROM (SELECT k FROM bulk_a ORDER BY rowid)").toString());
    }

    void wrongRowWidthIsRefused()
    {
        QList<QVariantList> rows(20, QVariantList{1, 2});
        // Twenty rows of two values, except row 17, which has one.
        rows[17] = {1};
        // The whole insert is refused, not just the short row.
        QVERIFY_THROWS_EXCEPTION(db::DbError, db::insertRows(m_db, "bulk_a", {"k", "i"}, rows));
    }
};

XW_TEST_MAIN(tst_bulkInsert, true)
#include "tst_bulkInsert.moc"
