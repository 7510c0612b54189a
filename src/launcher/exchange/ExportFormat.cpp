/*
 * Produces the text forms of values in the exchange files by fixed rules rather than the locale.
 * BlankSpecialChars and CleanData2 turn the characters that would break a comma-separated line
 * into blanks and trim the ends. FormatExportDate shortens a general date text to a two-digit
 * year. generalDate, numberText and valueText give a value's own text, with valueText dispatching
 * by the variant's type.
 */
#include "ExportFormat.h"

#include <QLocale>
#include <algorithm>

namespace ExportFormat {

namespace {

bool special(QChar c)
{
    const char16_t u = c.unicode();
    // The characters that would break a comma line or its quoting: apostrophe, double quote,
    // comma, backquote and carriage return.
    return u == '\'' || u == '"' || u == ',' || u == '`' || u == '\r';
}

// "07" from 7.
void appendTwoDigits(QString& s, int n)
{
    // Expects 0 to 99, as minutes and seconds are.
    s += QChar(u'0' + n / 10);
    s += QChar(u'0' + n % 10);
}

} // namespace

QString BlankSpecialChars(const QString& text)
{
    // A special character at either end would become a blank and go with the blanks there; most
    // texts hold none and go back as they are, without a copy.
    qsizetype begin = 0, end = text.size();
    // At the ends, special characters count as blanks, so "'abc, " gives "abc".
    while (begin < end && (text.at(begin) == QLatin1Char(' ') || special(text.at(begin))))
        ++begin;
    while (end > begin && (text.at(end - 1) == QLatin1Char(' ') || special(text.at(end - 1))))
        --end;
    QString s = begin == 0 && end == text.size() ? text : text.mid(begin, end - begin);
    // The loop starts at the first special character, so a text without one is never written to.
    const qsizetype first = std::find_if(s.cbegin(), s.cend(), special) - s.cbegin();
    for (qsizetype i = first; i < s.size(); ++i)
        if (special(s.at(i)))
            s[i] = QLatin1Char(' ');
    return s;
}

QString CleanData2(const QString& text)
{
    // A text without a carriage return is passed on without a copy.
    if (!text.contains(QLatin1Char('\r')))
        return BlankSpecialChars(text);
    QString s = text;
    s.remove(QLatin1Char('\r'));
    return BlankSpecialChars(s);
}

QString FormatExportDate(const QString& dateText)
{
    const qsizetype slash = dateText.indexOf(QLatin1Char('/'));
    // For example, "3/5/2004 2:05:00 PM" gives month "3", day "5" and year "04", so "3/5/04".
    // Month and day keep the text's own digits.
    if (dateText == QLatin1String("12:00:00 AM") || slash < 0)
        return QStringLiteral("01/01/01");
    const QString month = dateText.left(slash);
    const qsizetype second = dateText.indexOf(QLatin1Char('/'), slash + 1);
    const QString day = dateText.mid(slash + 1, second < 0 ? -1 : second - slash - 1);
    // The year ends at the first blank, which drops any time part.
    const QString year = second < 0 ? QString() : dateText.mid(second + 1).section(QLatin1Char(' '), 0, 0);
    return month + QLatin1Char('/') + day + QLatin1Char('/') + year.right(2);
}

QString AddSlash(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString generalDate(const QDateTime& value)
{
    // A value on this day is written as its time alone: 14:05 gives "2:05:00 PM".
    static const QDate zeroDay(1899, 12, 30);
    const QTime t = value.time();
    const QDate d = value.date();
    QString s;
    s.reserve(24);
    if (d != zeroDay) {
        s += QString::number(d.month());
        s += QLatin1Char('/');
        s += QString::number(d.day());
        s += QLatin1Char('/');
        // The year is padded to four digits, so year 5 gives "0005".
        s += QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
        if (t == QTime(0, 0))
            return s;
        s += QLatin1Char(' ');
    }
    // "h:mm:ss AM"
    s += QString::number(t.hour() % 12 == 0 ? 12 : t.hour() % 12);
    s += QLatin1Char(':');
    appendTwoDigits(s, t.minute());
    s += QLatin1Char(':');
    appendTwoDigits(s, t.second());
    s += t.hour() < 12 ? QLatin1String(" AM") : QLatin1String(" PM");
    return s;
}

QString numberText(double value)
{
    // -0.0 compares equal to 0 here as well.
    if (value == 0)
        return QStringLiteral("0"); // and not "-0"
    // 'f' with the shortest precision gives no exponent: 0.1 gives "0.1" and 45.0 gives "45".
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

QString valueText(const QVariant& value)
{
    // Null and invalid values both give an empty text.
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return numberText(value.toDouble());
    case QMetaType::QDateTime:
        return generalDate(value.toDateTime());
    case QMetaType::QDate:
        // A plain date is treated as midnight, so it comes out without a time.
        return generalDate(QDateTime(value.toDate(), QTime(0, 0)));
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value.toString();
    }
}

} // namespace ExportFormat
