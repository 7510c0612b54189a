/*
 * Formats and reads dates through one fixed U.S. English locale, whatever the process locale is.
 * readGeneralDate parses the M/d/yyyy and h:mm:ss AP forms that shortDate and generalDate write,
 * and formattedDate turns the original notation into Qt's for longDate and other callers.
 */
#include "DateText.h"

#include <QLocale>

namespace platform {

namespace {

const QLocale& usLocale()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

const QString ShortForm = QStringLiteral("M/d/yyyy");
const QString TimeForm = QStringLiteral("h:mm:ss AP");

} // namespace

QString shortDate(const QDate& date)
{
    return date.isValid() ? usLocale().toString(date, ShortForm) : QString();
}

QString generalDate(const QDateTime& dateTime)
{
    QString s = shortDate(dateTime.date());
    // Only a time equal to 00:00:00.000 is left out, and so is a null time.
    if (dateTime.time().isValid() && dateTime.time() != QTime(0, 0))
        s += QLatin1Char(' ') + usLocale().toString(dateTime.time(), TimeForm);
    return s;
}

QString longDate(const QDate& date)
{
    return formattedDate(date, QStringLiteral("dddd, mmmm d, yyyy"));
}

QString formattedDate(const QDate& date, const QString& pattern)
{
    if (!date.isValid())
        return {};
    // The original writes the month with "m"; everything else reads the same in Qt's notation.
    QString qt;
    qt.reserve(pattern.size() + 2);
    // Traced: "mmmm d, yyyy" becomes "MMMM d, yyyy" and "YY" becomes "yy"; any other letter, such
    // as "t", is quoted as literal text.
    for (const QChar c : pattern) {
        if (c == QLatin1Char('m') || c == QLatin1Char('M'))
            qt += QLatin1Char('M');
        else if (c.isLetter() && !QStringLiteral("dy").contains(c.toLower()))
            qt += QLatin1Char('\'') + c + QLatin1Char('\'');
        else
            qt += c.isLetter() ? c.toLower() : c;
    }
    return usLocale().toString(date, qt);
}

QDateTime readGeneralDate(const QString& text)
{
    const QString t = text.simplified();
    QDateTime moment = usLocale().toDateTime(t, ShortForm + QLatin1Char(' ') + TimeForm);
    // Date-only text is read as that day at midnight.
    if (!moment.isValid()) {
        const QDate day = usLocale().toDate(t, ShortForm);
        if (day.isValid())
            moment = QDateTime(day, QTime(0, 0));
    }
    return moment;
}

} // namespace platform
