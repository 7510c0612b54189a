#include "ExportFormat.h"

#include <QLocale>

namespace ExportFormat {

QString BlankSpecialChars(const QString& text)
{
    QString s = text;
    for (QChar& c : s) {
        const char16_t u = c.unicode();
        if (u == '\'' || u == '"' || u == ',' || u == '`' || u == '\r')
            c = QLatin1Char(' ');
    }
    qsizetype begin = 0, end = s.size();
    while (begin < end && s.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && s.at(end - 1) == QLatin1Char(' '))
        --end;
    return begin == 0 && end == s.size() ? s : s.mid(begin, end - begin);
}

QString CleanData2(const QString& text)
{
    QString s = text;
    s.remove(QLatin1Char('\r'));
    return BlankSpecialChars(s);
}

QString FormatExportDate(const QString& dateText)
{
    const qsizetype slash = dateText.indexOf(QLatin1Char('/'));
    if (dateText == QLatin1String("12:00:00 AM") || slash < 0)
        return QStringLiteral("01/01/01");
    const QString month = dateText.left(slash);
    const qsizetype second = dateText.indexOf(QLatin1Char('/'), slash + 1);
    const QString day = dateText.mid(slash + 1, second < 0 ? -1 : second - slash - 1);
    const QString year = second < 0 ? QString() : dateText.mid(second + 1).section(QLatin1Char(' '), 0, 0);
    return month + QLatin1Char('/') + day + QLatin1Char('/') + year.right(2);
}

QString AddSlash(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString generalDate(const QDateTime& value)
{
    static const QDate zeroDay(1899, 12, 30);
    const QLocale c = QLocale::c();
    const QTime t = value.time();
    const QString time = c.toString(t, QStringLiteral("h:mm:ss AP"));
    if (value.date() == zeroDay)
        return time;
    const QDate d = value.date();
    QString s = QStringLiteral("%1/%2/%3").arg(d.month()).arg(d.day()).arg(d.year(), 4, 10, QLatin1Char('0'));
    if (t != QTime(0, 0))
        s += QLatin1Char(' ') + time;
    return s;
}

QString numberText(double value)
{
    if (value == 0)
        return QStringLiteral("0"); // and not "-0"
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

QString valueText(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return numberText(value.toDouble());
    case QMetaType::QDateTime:
        return generalDate(value.toDateTime());
    case QMetaType::QDate:
        return generalDate(QDateTime(value.toDate(), QTime(0, 0)));
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value.toString();
    }
}

} // namespace ExportFormat
