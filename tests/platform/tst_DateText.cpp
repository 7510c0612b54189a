/*
 * Checks that the platform's date text keeps one fixed month-first form whatever the default
 * QLocale is. Each form is run under four locales and compared with a single expected string.
 * forms covers the short, general and long forms and patterned text. generalDateReadsBack checks
 * that readGeneralDate parses that text, including generalDate's own output, back to the same
 * moment. Each row sets the default locale itself and cleanup puts C back, so no row inherits
 * another's locale.
 */
#include "platform/DateText.h"

#include <QTest>

using namespace platform;

// Every date form under several workstation locales: the text must not change with the locale.
class tst_DateText : public QObject {
    Q_OBJECT
private:
    // Each case below runs once per locale listed here, so the forms table gives 13 × 4 = 52 rows
    // and the read-back table 5 × 4 = 20.
    const QStringList m_locales{"C", "de_DE", "en_GB", "en_US"};

private slots:
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void forms_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("routine");
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("expected");
        struct Case {
            const char* name;
            const char* routine;
            QDateTime moment;
            const char* expected;
        };
        const QDate dec14(2026, 12, 14);
        // The general rows use the 12-hour clock: hour 0 is written 12 AM and noon 12 PM. A time
        // of exactly midnight leaves the time out, while one second past it keeps it.
        const Case cases[] = {
            {"short, no leading zeros", "short", QDateTime(QDate(2027, 3, 5), QTime(0, 0)), "3/5/2027"},
            {"short, two-digit month and day", "short", QDateTime(dec14, QTime(21, 56, 13)), "12/14/2026"},
            {"short, early year keeps four digits", "short", QDateTime(QDate(1901, 1, 1), QTime(0, 0)), "1/1/1901"},
            {"short, no date", "short", QDateTime(), ""},
            {"general, evening", "general", QDateTime(dec14, QTime(21, 56, 13)), "12/14/2026 9:56:13 PM"},
            {"general, midnight leaves the time out", "general", QDateTime(dec14, QTime(0, 0)), "12/14/2026"},
            {"general, just after midnight", "general", QDateTime(dec14, QTime(0, 0, 1)), "12/14/2026 12:00:01 AM"},
            {"general, noon", "general", QDateTime(dec14, QTime(12, 0)), "12/14/2026 12:00:00 PM"},
            {"general, morning", "general", QDateTime(QDate(2004, 3, 15), QTime(9, 30)), "3/15/2004 9:30:00 AM"},
            {"long", "long", QDateTime(QDate(2026, 12, 28), QTime(0, 0)), "Monday, December 28, 2026"},
            {"pattern mmmm d, yyyy", "mmmm d, yyyy", QDateTime(QDate(2027, 3, 5), QTime(0, 0)), "March 5, 2027"},
            {"pattern mm/dd/yy", "mm/dd/yy", QDateTime(QDate(2027, 3, 5), QTime(0, 0)), "03/05/27"},
            {"pattern ddd mmm d", "ddd mmm d", QDateTime(QDate(2027, 3, 5), QTime(0, 0)), "Fri Mar 5"},
        };
        // Row names join locale and case, as "de_DE, long", so a failure names both.
        for (const QString& locale : m_locales)
            for (const Case& c : cases)
                QTest::addRow("%s, %s", qPrintable(locale), c.name) << locale << QString(c.routine) << c.moment
                                                                    << QString(c.expected);
    }
    void forms()
    {
        QFETCH(QString, locale);
        QFETCH(QString, routine);
        QFETCH(QDateTime, moment);
        QFETCH(QString, expected);
        // The locale is set before formatting, so a form that followed the locale would give other
        // text, such as German names in the long form.
        QLocale::setDefault(QLocale(locale));
        QString text;
        // Any routine other than short, general or long is taken as a pattern for formattedDate.
        // The expected 03/05/27 for mm/dd/yy shows that mm there is the month.
        if (routine == "short")
            text = shortDate(moment.date());
        else if (routine == "general")
            text = generalDate(moment);
        else if (routine == "long")
            text = longDate(moment.date());
        else
            text = formattedDate(moment.date(), routine);
        QCOMPARE(text, expected);
    }

    // What the lists show is read back to the same moment, whatever the locale.
    void generalDateReadsBack_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("moment");
        for (const QString& locale : m_locales) {
            QTest::addRow("%s, with time", qPrintable(locale))
                << locale << "12/14/2026 9:56:13 PM" << QDateTime(QDate(2026, 12, 14), QTime(21, 56, 13));
            QTest::addRow("%s, date alone", qPrintable(locale))
                << locale << "3/5/2027" << QDateTime(QDate(2027, 3, 5), QTime(0, 0));
            // Blanks before and after the text are ignored.
            QTest::addRow("%s, blanks around", qPrintable(locale))
                << locale << " 3/5/2027 12:00:01 AM " << QDateTime(QDate(2027, 3, 5), QTime(0, 0, 1));
            // Day-first text with dots is not read as a date and gives an invalid QDateTime, as
            // empty text does.
            QTest::addRow("%s, day first is no date", qPrintable(locale)) << locale << "14.12.2026" << QDateTime();
            QTest::addRow("%s, empty", qPrintable(locale)) << locale << "" << QDateTime();
        }
    }
    void generalDateReadsBack()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(QDateTime, moment);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(readGeneralDate(text), moment);
        // For each valid moment the text generalDate writes must also read back to it, so writer
        // and reader agree. A midnight moment goes through the date-only form.
        if (moment.isValid())
            QCOMPARE(readGeneralDate(generalDate(moment)), moment);
    }
};

QTEST_APPLESS_MAIN(tst_DateText)
#include "tst_DateText.moc"
