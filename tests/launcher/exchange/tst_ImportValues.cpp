/*
 * Table-driven Qt tests for the import's value readers: date, generalDate, number, parseParams and
 * the layout helpers. Each _data slot adds rows of input text and the expected result, and the
 * matching slot fetches one row, calls the reader and compares. An invalid QDateTime, a false ok
 * or an empty list marks input that must give an empty optional. The slots share no state, so they
 * can run in any order.
 */
#include "TestMain.h"

#include "ImportValues.h"

using namespace importvalues;

// Dates, numbers and pipe pieces as the import reads them.
class tst_ImportValues : public QObject
{
    Q_OBJECT

private slots:
    void dates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("value"); // invalid: no date
        // d builds the expected QDateTime with the time defaulting to midnight, so date-only rows
        // expect 00:00:00.
        const auto d = [](int y, int m, int day, int h = 0, int min = 0, int s = 0) { return QDateTime(QDate(y, m, day), QTime(h, min, s)); };
        QTest::newRow("short date") << "3/5/04" << d(2004, 3, 5);
        QTest::newRow("Null date of the export") << "1/1/00" << d(2000, 1, 1);
        QTest::newRow("zero date of the export") << "01/01/01" << d(2001, 1, 1);
        // The two-digit years are split at 30: 00 to 29 expect the 2000s and 30 to 99 the 1900s,
        // so "12/31/29" gives 2029 and "1/1/30" gives 1930.
        QTest::newRow("29 is this century") << "12/31/29" << d(2029, 12, 31);
        QTest::newRow("30 is the last") << "1/1/30" << d(1930, 1, 1);
        QTest::newRow("99") << "12/31/99" << d(1999, 12, 31);
        QTest::newRow("four digits") << "3/5/2004" << d(2004, 3, 5);
        QTest::newRow("general date with time") << "11/24/1998 2:05:00 PM" << d(1998, 11, 24, 14, 5);
        QTest::newRow("midnight hour") << "11/24/1998 12:30:00 AM" << d(1998, 11, 24, 0, 30);
        QTest::newRow("noon") << "11/24/1998 12:00:00 PM" << d(1998, 11, 24, 12);
        QTest::newRow("24-hour time") << "2/29/2000 23:59" << d(2000, 2, 29, 23, 59);
        // Text with only a time falls on 12/30/1899, so "12:00:00 AM" alone gives midnight of that
        // day.
        QTest::newRow("zero day, as a general date") << "12:00:00 AM" << d(1899, 12, 30);
        QTest::newRow("time on the zero day") << "2:05:00 PM" << d(1899, 12, 30, 14, 5);
        QTest::newRow("time without seconds") << "14:05" << d(1899, 12, 30, 14, 5);
        // Without a blank between the date and the time, the whole text must be rejected rather
        // than read as a date followed by extra text.
        QTest::newRow("date glued to a time") << "3/5/200414:05" << QDateTime();
        QTest::newRow("a number") << "12" << QDateTime();
        QTest::newRow("month 13") << "13/45/2001" << QDateTime();
        // 2001 is not a leap year; the 2/29/2000 row above shows that the same day is accepted in
        // a leap year.
        QTest::newRow("no 29 February") << "2/29/2001" << QDateTime();
        QTest::newRow("text") << "soon" << QDateTime();
        QTest::newRow("three-digit year") << "1/1/200" << QDateTime();
        // Hour 13 is accepted in 24-hour form ("23:59" above) but is rejected when an AM/PM marker
        // follows it.
        QTest::newRow("hour 13 PM") << "1/1/2001 13:00:00 PM" << QDateTime();
        QTest::newRow("empty") << "" << QDateTime();
    }

    void dates()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, value);
        const std::optional<QDateTime> read = date(text);
        // Comparing has_value with isValid fails both a text that is wrongly accepted and one that
        // is wrongly rejected; the value is compared only when one was read.
        QCOMPARE(read.has_value(), value.isValid());
        if (read)
            QCOMPARE(*read, value);
    }

    void generalDates()
    {
        // generalDate writes a midnight time as the date alone, and any other time as h:mm:ss
        // AM/PM; one second past midnight already forces the time, with hour 0 shown as 12.
        QCOMPARE(generalDate(QDateTime(QDate(2004, 3, 5), QTime(0, 0))), QString("3/5/2004"));
        QCOMPARE(generalDate(QDateTime(QDate(1998, 11, 24), QTime(14, 5))), QString("11/24/1998 2:05:00 PM"));
        QCOMPARE(generalDate(QDateTime(QDate(1998, 11, 24), QTime(0, 0, 1))), QString("11/24/1998 12:00:01 AM"));
    }

    void numbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("whole") << "1250" << true << 1250.0;
        QTest::newRow("decimal") << "12.50" << true << 12.5;
        QTest::newRow("blanks around") << "  -3.25 " << true << -3.25;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("blanks") << "   " << false << 0.0;
        QTest::newRow("letters") << "abc" << false << 0.0;
        // Only a point separates decimals, so "12,5" is rejected rather than read as 12 or 12.5.
        QTest::newRow("decimal comma") << "12,5" << false << 0.0;
        QTest::newRow("infinity") << "inf" << false << 0.0;
        // Thirty digits are still accepted and rounded to the nearest double, not refused as too
        // long.
        QTest::newRow("many digits") << "123456789012345678901234567890" << true << 1.2345678901234568e+29;
        QTest::newRow("tenth") << "-0.1" << true << -0.1;
        QTest::newRow("exponent") << "2.5e-3" << true << 0.0025;
        QTest::newRow("plus sign") << "+7" << true << 7.0;
        QTest::newRow("no digit before the point") << "-.5" << true << -0.5;
        QTest::newRow("no digit after the point") << "5." << true << 5.0;
        QTest::newRow("tab before") << "\t5" << true << 5.0;
        QTest::newRow("two points") << "1.5.2" << false << 0.0;
        QTest::newRow("sign alone") << "-" << false << 0.0;
        QTest::newRow("letter after digits") << "12a" << false << 0.0;
    }

    void numbers()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        const std::optional<double> read = number(text);
        QCOMPARE(read.has_value(), ok);
        if (ok)
            QCOMPARE(exact(*read), exact(value));
    }

    void pipePieces_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("items"); // empty: nothing
        // Text made only of blanks gives no result at all, not an empty list.
        QTest::newRow("blanks") << "   " << QStringList{};
        // The expected list starts with the whole trimmed text, followed by the pieces: here "a ",
        // "b " and "c", so a piece keeps the blank before the next pipe but loses the blank right
        // after one.
        QTest::newRow("blanks around pieces") << "  a | b |c  " << QStringList{"a | b |c", "a ", "b ", "c"};
        // Two pipes side by side give an empty piece between them, which is kept.
        QTest::newRow("empty piece between") << "a||b" << QStringList{"a||b", "a", "", "b"};
        // A pipe at the end adds no empty last piece.
        QTest::newRow("delimiter at the end") << "a|b|" << QStringList{"a|b|", "a", "b"};
        QTest::newRow("no delimiter") << "abc" << QStringList{"abc", "abc"};
        QTest::newRow("comma is no delimiter") << "a,b|c" << QStringList{"a,b|c", "a,b", "c"};
    }

    void pipePieces()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, items);
        const std::optional<QStringList> read = parseParams(text, QLatin1Char('|'));
        // An empty expected list means that read must hold no value.
        QCOMPARE(read.has_value(), !items.isEmpty());
        if (read)
            QCOMPARE(*read, items);
    }

    void layouts()
    {
        // The field name is the text before the first comma, and the type is the last character,
        // so "CurMeter,25,N" gives 'N'.
        QCOMPARE(layoutFieldName("worec1.WONbr,11,A"), QString("worec1.WONbr"));
        QCOMPARE(layoutType("CurMeter,25,N"), QChar('N'));
    }
};

XW_TEST_MAIN(tst_ImportValues, false)
#include "tst_ImportValues.moc"
