// What a column of the shared database takes from outside data, decided once for every backend:
// each value either reaches the database in the column's own form, read back the same on SQLite
// and PostgreSQL, or is refused before the database sees it, with a reason; never stored as
// something else (a text in a number column, a text cut at a NUL).
#include "TestMain.h"

#include "db/ColumnValue.h"
#include "db/DbError.h"
#include "db/Schema.h"
#include "db/Sql.h"

#include <cmath>
#include <optional>

using CT = db::ColumnType;
// Registering db::ColumnType with the meta-type system is what lets QTest::addColumn<CT> and
// QFETCH carry it through the data rows.
Q_DECLARE_METATYPE(db::ColumnType)

class tst_columnValue : public QObject
{
    Q_OBJECT

    std::optional<TestDatabase> m_tdb;
    // The one connection for the whole test case, set in initTestCase and cleared in
    // cleanupTestCase before the connection is closed.
    QSqlDatabase m_db;
    // Counts the accepted data rows, so each gets its own keys. Row n writes key n by a VALUES
    // list and keys n*100 to n*100+19 in bulk. Key 3, for example, also gets 300 to 319. The
    // single keys stay below 100, so the two ranges never meet.
    int m_key = 0;

    // Column names are "v" plus the enum's number, so each type has its own column in cv. The text
    // column is v5, as the writer's message below shows.
    static db::Column column(CT type) { return db::Column(QStringLiteral("v%1").arg(int(type)), type); }

    // The stored value as the same text on both backends.
    QString stored(CT type, int key)
    {
        const db::Column c = column(type);
        const QString name = db::quoteName(m_db, c.name);
        // Whole numbers as text: the SQLite driver reads a 64-bit one as 32 bits.
        const QString value = type == CT::Real || type == CT::DateTime ? name : QString("CAST(%1 AS TEXT)").arg(name);
        // SQLite's typeof reports the storage class the value really got, so a text kept in a
        // number column would show as "text". PostgreSQL's column type fixes the kind, so only
        // Null against the column's kind is asked.
        const QString sql = TestDatabase::backend() == db::Backend::SQLite
                                ? QString("SELECT typeof(%1), %2 FROM cv WHERE k = ?").arg(name, value)
                                : QString("SELECT CASE WHEN %1 IS NULL THEN 'null' ELSE '%2' END, %3 FROM cv WHERE k = ?")
                                      .arg(name, type == CT::Real ? "real" : type == CT::Text ? "text" : type == CT::DateTime ? "text" : "integer", value);
        // The key is bound as a parameter. The query reads the single row of that key.
        QSqlQuery q = db::exec(m_db, sql, {key});
        // A missing row gives a marker text, so the comparison fails with a readable value.
        if (!q.next())
            return "<no row>";
        const QString kind = q.value(0).toString();
        if (kind == "null")
            return "null";
        // Dates are read back as QDateTime and formatted to the second, so both backends yield one
        // text.
        if (type == CT::DateTime)
            return "date:" + q.value(1).toDateTime().toString("yyyy-MM-dd hh:mm:ss");
        // Seventeen significant digits show the exact double. 158 prints as "158" and 0.1 as
        // "0.10000000000000001".
        if (kind == "real")
            return "real:" + QString::number(q.value(1).toDouble(), 'g', 17);
        // Any other kind reads as kind and text, e.g. "integer:42" or "text:Acme".
        return kind + ':' + q.value(1).toString();
    }

private slots:
    // Builds cv with an integer key k and one column per type. Each column is defined by
    // db::columnDefinition for the backend under test, as the real schema would define it.
    void initTestCase()
    {
        m_tdb.emplace();
        m_db = m_tdb->open();
        QStringList defs{db::quoteName(m_db, "k") + " integer"};
        for (CT t : {CT::Integer, CT::SmallInt, CT::BigInt, CT::Real, CT::Text, CT::DateTime})
            defs << db::columnDefinition(column(t), TestDatabase::backend());
        db::exec(m_db, "CREATE TABLE cv (" + defs.join(", ") + ")");
    }

    // The member handle is cleared first, so it holds no copy of the connection when
    // db::closeConnection runs. Then the test database goes.
    void cleanupTestCase()
    {
        m_db = QSqlDatabase();
        db::closeConnection();
        m_tdb.reset();
    }

    void takesOrRefuses_data()
    {
        QTest::addColumn<CT>("type");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected"); // as stored, or "refused: <reason>"
        // The reason texts exactly as fitToColumn returns them, with the "refused: " prefix
        // takeValue adds.
        const QString notWhole = "refused: is not a whole number", tooLarge = "refused: is too large for the column";
        const QString unstorable = "refused: holds a character the database cannot store";
        // The NUL sits at index 3, between "Nul" and "Byte Inc".
        const QString nul = QString("Nul") + QChar(0) + "Byte Inc";

        QTest::newRow("whole number") << CT::Integer << QVariant(42) << "integer:42";
        QTest::newRow("whole number as text, blanks around") << CT::Integer << QVariant(" 42 ") << "integer:42";
        QTest::newRow("whole double") << CT::Integer << QVariant(3.0) << "integer:3";
        QTest::newRow("decimal text of a whole number") << CT::Integer << QVariant("158.00") << "integer:158";
        // True is taken as the whole number 1.
        QTest::newRow("yes as a whole number") << CT::SmallInt << QVariant(true) << "integer:1";
        QTest::newRow("word in a whole-number column") << CT::Integer << QVariant("Triplex") << notWhole;
        QTest::newRow("fraction in a whole-number column") << CT::Integer << QVariant(1.5) << notWhole;
        QTest::newRow("decimal fraction as text") << CT::Integer << QVariant("0.01") << notWhole;
        // 40000 is above 32767, the largest signed 16-bit value.
        QTest::newRow("beyond 16 bits") << CT::SmallInt << QVariant(40000) << tooLarge;
        // 1 << 33 is 8589934592, above 2147483647, the 32-bit limit.
        QTest::newRow("beyond 32 bits") << CT::Integer << QVariant(qint64(1) << 33) << tooLarge;
        QTest::newRow("64 bits") << CT::BigInt << QVariant(qint64(1) << 40) << "integer:1099511627776";
        // Text of blanks only becomes Null, not a refusal.
        QTest::newRow("blank text is no value") << CT::Integer << QVariant("  ") << "null";
        // A null QVariant of type int.
        QTest::newRow("null") << CT::Integer << QVariant(QMetaType::fromType<int>()) << "null";
        QTest::newRow("binary in a number column") << CT::Integer << QVariant(QByteArray("\x01", 1)) << "refused: is binary data";

        QTest::newRow("decimal text") << CT::Real << QVariant("158.00") << "real:158";
        QTest::newRow("smallest cent") << CT::Real << QVariant("0.01") << "real:0.01";
        QTest::newRow("double") << CT::Real << QVariant(0.1) << "real:0.10000000000000001";
        // The float is taken as the decimal 1.1 it prints. It reads back as the double nearest
        // 1.1, not as the float's own binary value.
        QTest::newRow("single keeps the decimal it shows") << CT::Real << QVariant(1.1f) << "real:1.1000000000000001";
        QTest::newRow("whole number in a real column") << CT::Real << QVariant(7) << "real:7";
        QTest::newRow("word in a real column") << CT::Real << QVariant("abc") << "refused: is not a number";
        // Infinity is refused with the same reason as a word.
        QTest::newRow("infinity") << CT::Real << QVariant(INFINITY) << "refused: is not a number";
        QTest::newRow("date in a real column") << CT::Real << QVariant(QDateTime(QDate(2024, 1, 31), QTime(0, 0)))
                                               << "refused: is not a number";

        QTest::newRow("text") << CT::Text << QVariant("Acme") << "text:Acme";
        QTest::newRow("text with a NUL") << CT::Text << QVariant(nul) << unstorable;
        // 0xD834 is a high surrogate with no low half after it.
        QTest::newRow("half a surrogate pair") << CT::Text << QVariant(QString("a") + QChar(0xD834) + "b") << unstorable;
        // A four-byte UTF-8 character, a complete surrogate pair in a QString, is kept whole.
        QTest::newRow("whole surrogate pair") << CT::Text << QVariant(QString::fromUtf8("\xF0\x9D\x84\x9E")) << QString::fromUtf8("text:\xF0\x9D\x84\x9E");
        QTest::newRow("number in a text column") << CT::Text << QVariant(158.0) << "text:158";
        QTest::newRow("fraction in a text column") << CT::Text << QVariant(0.1) << "text:0.1";
        // A date given to a text column is written month first, with a 12-hour clock.
        QTest::newRow("date in a text column") << CT::Text << QVariant(QDateTime(QDate(2024, 1, 31), QTime(9, 45)))
                                               << "text:1/31/2024 9:45:00 AM";
        QTest::newRow("binary in a text column") << CT::Text << QVariant(QByteArray("x")) << "refused: is binary data";

        QTest::newRow("date") << CT::DateTime << QVariant(QDateTime(QDate(2024, 1, 31), QTime(9, 45))) << "date:2024-01-31 09:45:00";
        QTest::newRow("date text month first") << CT::DateTime << QVariant("01/31/2024") << "date:2024-01-31 00:00:00";
        QTest::newRow("word in a date column") << CT::DateTime << QVariant("soon") << "refused: is not a date";
        // A plain number is not read as a date.
        QTest::newRow("number in a date column") << CT::DateTime << QVariant(45000) << "refused: is not a date";
    }

    // The same expectation on both backends: that is the point.
    void takesOrRefuses()
    {
        QFETCH(CT, type);
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        const db::Column c = column(type);
        QVariant v = value;
        // fitToColumn converts v in place. It returns an empty string when the value fits, else
        // the reason.
        const QString why = db::fitToColumn(c, v);
        if (!why.isEmpty()) {
            QCOMPARE("refused: " + why, expected);
            QCOMPARE(v, value); // left alone for the message
            return;
        }
        const int key = ++m_key;
        // Many rows, so the bulk form carries them, and one row as a VALUES list.
        QList<QVariantList> rows;
        // Twenty rows with keys key*100 to key*100+19 go through db::insertRows, then one more
        // with key itself through db::insertValueLists.
        for (int i = 0; i < 20; ++i)
            rows << QVariantList{key * 100 + i, v};
        db::insertRows(m_db, "cv", {"k", c.name}, rows);
        db::insertValueLists(m_db, "cv", {"k", c.name}, {{key, v}});
        // Checks the VALUES-list row, then the last bulk row. Both write paths must store the same
        // thing.
        QCOMPARE(stored(type, key), expected);
        QCOMPARE(stored(type, key * 100 + 19), expected);
    }

    // The writer itself never lets the driver cut a text at a NUL: bulk or bound, it is refused.
    void writerRefusesTextTheDatabaseWouldCut()
    {
        // The same NUL-holding text as in the data rows.
        const QString nul = QString("Nul") + QChar(0) + "Byte Inc";
        const db::Column c = column(CT::Text);
        QList<QVariantList> rows;
        for (int i = 0; i < 20; ++i)
            rows << QVariantList{1000000 + i, i == 7 ? nul : QString("row %1").arg(i)};
        // Both write paths run inside a transaction. commit is reached only when nothing throws.
        for (bool bulk : {true, false}) {
            QString message;
            try {
                db::Transaction tx(m_db);
                if (bulk)
                    db::insertRows(m_db, "cv", {"k", c.name}, rows);
                else
                    db::insertValueLists(m_db, "cv", {"k", c.name}, rows);
                tx.commit();
            } catch (const db::DbError& e) {
                message = e.description();
            }
            // The NUL is shown as \0 in the quoted value.
            QCOMPARE(message, QString("The table cv refuses the value \"Nul\\0Byte Inc\" of column v5 in the row 8: it holds a "
                                      "character the database cannot store."));
            // Keys from 1000000 are apart from every other key here. None of the twenty rows may
            // remain, not even the nineteen that fit.
            QCOMPARE(db::scalar(m_db, "SELECT count(*) FROM cv WHERE k >= 1000000").toInt(), 0);
        }
    }
};

XW_TEST_MAIN(tst_columnValue, true)
#include "tst_columnValue.moc"
