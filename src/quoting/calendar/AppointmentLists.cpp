/*
 * Builds the fixed lists that the appointment grid and the scheduler show, and turns their texts
 * into QTime and QDate and back. Parsing accepts only the forms the lists and windows use: "h:mm
 * AM/PM" and month/day/year. Any other text gives an invalid value, and callers test for that.
 */
#include "AppointmentLists.h"

#include "platform/DateText.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QVariant>

namespace AppointmentLists {

QStringList times()
{
    QStringList list;
    // The hour 12 comes first in each half, so the list runs from midnight through noon; 2 × 12 ×
    // 4 gives 96 entries.
    for (const char* half : {" AM", " PM"})
        for (int hour : {12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11})
            for (int minute : {0, 15, 30, 45})
                list << QStringLiteral("%1:%2%3").arg(hour).arg(minute, 2, 10, QLatin1Char('0')).arg(QLatin1String(half));
    return list;
}

QTime timeOfDay(const QString& text)
{
    static const QRegularExpression form(QStringLiteral(R"(^\s*(\d{1,2}):(\d{2})\s*([AaPp])[Mm]\s*$)"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return {};
    const int hour = m.captured(1).toInt();
    const int minute = m.captured(2).toInt();
    // The pattern lets through hours such as 0 or 13 and minutes from 60 to 99, so these are
    // refused here.
    if (hour < 1 || hour > 12 || minute > 59)
        return {};
    const bool pm = m.captured(3).compare(QLatin1String("p"), Qt::CaseInsensitive) == 0;
    // 12 AM gives hour 0, 12 PM gives 12, and 1 PM gives 13.
    return QTime(hour % 12 + (pm ? 12 : 0), minute);
}

QStringList typeNames()
{
    return {"Birthday/Anniversary", "Doctor/Dentist", "Business Appointment", "Miscellaneous", "Training", "Vacation"};
}

QStringList schedulerTypes()
{
    QStringList list;
    const QStringList names = typeNames();
    for (int i = 0; i < names.size(); ++i)
        list << QString::number(i) + QLatin1Char(' ') + names[i];
    return list;
}

QStringList deletionEntries()
{
    return {"&0 - Birthday/Anniversary", "&1 - Medical Appointments", "&2 - Business Appointments",
            "&3 - Misc. Appointments",   "&4 - Other Appointments",   "&5 - Vacation Dates"};
}

QString dateText(const QDate& date)
{
    return platform::shortDate(date);
}

QDate readDate(const QString& text)
{
    static const QRegularExpression form(QStringLiteral(R"(^\s*(\d{1,2})/(\d{1,2})/(\d{4})\s*$)"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return {};
    // An impossible day such as 2/30/2026 gives an invalid QDate.
    return QDate(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
}

QDate dayOf(const QVariant& value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    const QString text = value.toString().trimmed();
    QDate d = QDate::fromString(text.left(10), Qt::ISODate);
    // For text such as "2026-12-16 00:00:00", the first ten characters read as an ISO date.
    // Otherwise the first word is read as month/day/year.
    return d.isValid() ? d : readDate(text.section(QLatin1Char(' '), 0, 0));
}

} // namespace AppointmentLists
