/*
 * Turns the text of exchange files into values: it trims padding spaces, reads numbers with a fast
 * path for plain decimals, reads dates through a per-thread cache, splits pipe lines and reads
 * field layouts. number() and date() return nothing for text they cannot read, and the caller
 * chooses which value such text gets, for instance invalidDate().
 */
#include "ImportValues.h"


#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <charconv>
#include <cmath>

namespace importvalues {

QString trimBlanks(const QString& text)
{
    qsizetype a = 0, b = text.size();
    while (a < b && text[a] == QLatin1Char(' '))
        ++a;
    while (b > a && text[b - 1] == QLatin1Char(' '))
        --b;
    // Returns the text itself when there is nothing to trim.
    return (a == 0 && b == text.size()) ? text : text.mid(a, b - a);
}

std::optional<double> number(const QString& text)
{
    const QString t = trimBlanks(text);
    if (t.isEmpty())
        return std::nullopt;
    // Plain decimals, nearly every number of a file, without the locale's general reading.
    const qsizetype n = t.size();
    // The fast path takes an optional minus, at least one digit and, after a dot, at least one
    // more digit. "-12.50" qualifies, while "+3", "5." and "1e3" go on to the C-locale reading
    // below.
    qsizetype i = t.front() == QLatin1Char('-') ? 1 : 0;
    const qsizetype digitsFrom = i;
    while (i < n && t[i].unicode() >= '0' && t[i].unicode() <= '9')
        ++i;
    // The 64-character limit keeps the copy within buf.
    bool plain = i > digitsFrom && n <= 64;
    if (plain && i < n && t[i] == QLatin1Char('.')) {
        const qsizetype fraction = ++i;
        while (i < n && t[i].unicode() >= '0' && t[i].unicode() <= '9')
            ++i;
        plain = i > fraction;
    }
    if (plain && i == n) {
        char buf[64];
        // Only ASCII digits, '-' and '.' reach this point, so the narrowing copy keeps them
        // unchanged.
        for (qsizetype k = 0; k < n; ++k)
            buf[k] = char(t[k].unicode());
        double v = 0;
        const auto [end, error] = std::from_chars(buf, buf + n, v);
        if (error == std::errc() && end == buf + n && std::isfinite(v))
            return v;
    }
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    // Infinite results count as unreadable, on both paths.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

namespace {
std::optional<QDateTime> readDate(const QString& text);
}

std::optional<QDateTime> date(const QString& text)
{
    // A file holds few distinct dates, and a local date and time costs a time-zone look-up.
    thread_local QHash<QString, std::optional<QDateTime>> known;
    // Failed readings are cached too, so a repeated unreadable text is not parsed again.
    if (const auto found = known.constFind(text); found != known.constEnd())
        return *found;
    // The whole cache is dropped at 4096 entries, which bounds its size.
    if (known.size() >= 4096)
        known.clear();
    const std::optional<QDateTime> value = readDate(text);
    known.insert(text, value);
    return value;
}

namespace {
std::optional<QDateTime> readDate(const QString& text)
{
    // The date is optional: the general date of a value on the zero day is its time alone.
    static const QRegularExpression re(QStringLiteral(
        R"(^\s*(?:(\d{1,2})/(\d{1,2})/(\d{2}|\d{4})(?=\s|$))?(?:\s*(\d{1,2}):(\d{2})(?::(\d{2}))?\s*([AaPp][Mm])?)?\s*$)"));
    const QRegularExpressionMatch m = re.match(text);
    // A text with neither a date nor a time, such as one of blanks only, is no date.
    if (!m.hasMatch() || (!m.hasCaptured(3) && !m.hasCaptured(4)))
        return std::nullopt;
    int year = m.captured(3).toInt();
    if (m.captured(3).size() == 2)
        year += year < 30 ? 2000 : 1900;
    // A time alone gets 12/30/1899; an impossible day such as 2/30 makes the text no date.
    const QDate d = m.hasCaptured(3) ? QDate(year, m.captured(1).toInt(), m.captured(2).toInt()) : QDate(1899, 12, 30);
    if (!d.isValid())
        return std::nullopt;
    QTime t(0, 0);
    if (m.hasCaptured(4)) {
        int h = m.captured(4).toInt();
        const QString ap = m.captured(7).toUpper();
        if (!ap.isEmpty()) {
            if (h < 1 || h > 12)
                return std::nullopt;
            // 12 AM becomes 0, 12 PM stays 12 and 1 PM becomes 13. Without AM or PM the hour is
            // read as 24-hour, and QTime rejects 24 and above.
            h = h % 12 + (ap == QLatin1String("PM") ? 12 : 0);
        }
        t = QTime(h, m.captured(5).toInt(), m.hasCaptured(6) ? m.captured(6).toInt() : 0);
        if (!t.isValid())
            return std::nullopt;
    }
    return QDateTime(d, t);
}
} // namespace

QDateTime invalidDate()
{
    static const QDateTime value(QDate(2100, 1, 1), QTime(0, 0));
    return value;
}

std::optional<QStringList> parseParams(const QString& text, QChar delimiter)
{
    QString rest = trimBlanks(text);
    if (rest.isEmpty())
        return std::nullopt;
    // Item 0 is the whole trimmed text. With '|', "a |b| c" gives "a |b| c", "a ", "b" and "c";
    // "a|" stops after "a" because nothing is left.
    QStringList items{rest};
    for (qsizetype at = rest.indexOf(delimiter); at >= 0; at = rest.indexOf(delimiter)) {
        items << rest.left(at);
        rest = trimBlanks(rest.mid(at + 1));
        if (rest.isEmpty())
            return items;
    }
    items << rest;
    return items;
}

QString layoutFieldName(const QString& layout)
{
    const qsizetype comma = layout.indexOf(QLatin1Char(','));
    return comma < 0 ? layout : layout.left(comma);
}

QChar layoutType(const QString& layout)
{
    return layout.isEmpty() ? QChar() : layout.back();
}

} // namespace importvalues
