#include "XwFormat.h"

#include <QLocale>
#include <cmath>

namespace XwFormat {

QString number(double value, const QString& pattern)
{
    qsizetype i = 0;
    QString prefix;
    while (i < pattern.size() && !QStringLiteral("#0,.").contains(pattern[i]))
        prefix += pattern[i++];
    QString wholePattern;
    while (i < pattern.size() && QStringLiteral("#0,").contains(pattern[i]))
        wholePattern += pattern[i++];
    int decimals = 0;
    if (i < pattern.size() && pattern[i] == '.') {
        ++i;
        while (i < pattern.size() && (pattern[i] == '0' || pattern[i] == '#')) {
            ++decimals;
            ++i;
        }
    }
    const QString suffix = pattern.mid(i);
    const bool group = wholePattern.contains(',');
    const int minWhole = int(wholePattern.count('0'));

    const double rounded = std::round(std::fabs(value) * std::pow(10.0, decimals)) / std::pow(10.0, decimals);
    const QString fixed = QString::number(rounded, 'f', decimals);
    QString whole = fixed.section('.', 0, 0);
    const QString frac = decimals > 0 ? fixed.section('.', 1, 1) : QString();
    if (whole == QLatin1String("0"))
        whole.clear();
    while (whole.size() < minWhole)
        whole.prepend('0');
    if (group) {
        for (qsizetype p = whole.size() - 3; p > 0; p -= 3)
            whole.insert(p, ',');
    }
    QString out = prefix + whole + (decimals > 0 ? "." + frac : QString()) + suffix;
    if (value < 0 && rounded != 0)
        out.prepend('-');
    return out;
}

QString text(const QString& value, const QString& pattern)
{
    QString plain = value.trimmed();
    plain.remove(',');
    bool ok = false;
    const double v = plain.toDouble(&ok);
    return ok ? number(v, pattern) : value;
}

QString shortDate(const QDate& date)
{
    QString f = QLocale().dateFormat(QLocale::ShortFormat);
    if (!f.contains(QLatin1String("yyyy")))
        f.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return QLocale().toString(date, f);
}

QString generalDate(const QDateTime& dateTime)
{
    QString s = shortDate(dateTime.date());
    if (dateTime.time() != QTime(0, 0))
        s += ' ' + QLocale().toString(dateTime.time(), QStringLiteral("h:mm:ss AP"));
    return s;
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
