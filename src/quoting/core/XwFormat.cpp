/*
 * Formats numbers, numeric texts and record-set values for display. number splits its pattern into
 * prefix, whole part, decimal places and suffix, then builds digits from the rounded absolute
 * value and adds the sign last. money and text both end in number.
 */
#include "XwFormat.h"

#include "platform/Rounding.h"

#include <cmath>

namespace XwFormat {

QString number(double value, const QString& pattern)
{
    // Literal text before the digits: "$", or any character after a backslash.
    qsizetype i = 0;
    QString prefix;
    // The prefix ends at the first "#", "0", "," or "."; a backslash makes the next character
    // literal.
    while (i < pattern.size() && !QStringLiteral("#0,.").contains(pattern[i])) {
        if (pattern[i] == '\\' && i + 1 < pattern.size())
            ++i;
        prefix += pattern[i++];
    }
    QString wholePattern;
    while (i < pattern.size() && QStringLiteral("#0,").contains(pattern[i]))
        wholePattern += pattern[i++];
    // The point is recorded even with no places after it, so "##." still prints "2.".
    const bool point = i < pattern.size() && pattern[i] == '.';
    QString fracPattern;
    if (point) {
        ++i;
        while (i < pattern.size() && (pattern[i] == '0' || pattern[i] == '#'))
            fracPattern += pattern[i++];
    }
    QString suffix;
    for (; i < pattern.size(); ++i) {
        if (pattern[i] == '\\' && i + 1 < pattern.size())
            ++i;
        suffix += pattern[i];
    }
    const int decimals = int(fracPattern.size());
    const bool group = wholePattern.contains(',');
    const int minWhole = int(wholePattern.count('0'));

    // Rounding the absolute value puts the sign in one place: -2.345 in "0.00" rounds to 2.35 and
    // prints "-2.35".
    const double rounded = platform::roundHalfAway(std::fabs(value), decimals);
    const QString fixed = QString::number(rounded, 'f', decimals);
    QString whole = fixed.section('.', 0, 0);
    QString frac = decimals > 0 ? fixed.section('.', 1, 1) : QString();
    // A "#" place after the point shows no trailing zero; a "0" place, and every place before
    // it, always shows its digit.
    while (!frac.isEmpty() && frac.endsWith('0') && fracPattern[frac.size() - 1] == '#')
        frac.chop(1);
    // A zero whole part is dropped so a "#"-only pattern prints ".50"; the "0" places then pad it
    // back.
    if (whole == QLatin1String("0"))
        whole.clear();
    while (whole.size() < minWhole)
        whole.prepend('0');
    if (group) {
        // Commas go in from the right: "12345" gets one at position 2, giving "12,345".
        for (qsizetype p = whole.size() - 3; p > 0; p -= 3)
            whole.insert(p, ',');
    }
    QString out = prefix + whole + (point ? "." + frac : QString()) + suffix;
    // The sign needs a nonzero rounded value: -0.004 in ".00" prints ".00", not "-.00".
    if (value < 0 && rounded != 0)
        out.prepend('-');
    return out;
}

QString money(double value)
{
    return number(value, QStringLiteral("#,###.00"));
}

QString text(const QString& value, const QString& pattern)
{
    QString plain = value.trimmed();
    // Removing commas lets "1,234.5" parse as 1234.5.
    plain.remove(',');
    bool ok = false;
    const double v = plain.toDouble(&ok);
    return ok ? number(v, pattern) : value;
}

QString fieldText(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return generalDate(value.toDateTime());
    case QMetaType::QDate:
        return shortDate(value.toDate());
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(value.toDouble(), 'g', 15);
    default:
        return value.toString();
    }
}

} // namespace XwFormat
