/*
 * Lays out a month on a Sunday-first grid of 6 rows by 7 columns and gives the month's captions
 * and neighbouring months. cellOf and dayAt convert between a day number and a grid cell in both
 * directions, both using the weekday of the first. CalendarMarkers maps a marker's place and
 * stored type to its offset and colour, and clamps each input to the range its tables cover.
 */
#include "CalendarMonth.h"

#include <QVariant>
#include <array>

CalendarMonth::CalendarMonth(int year, int month)
    : m_year(year)
    , m_month(month)
    , m_first(year, month, 1)
{
}

// Moves Qt's Monday-first numbering by one place: Sunday 7 becomes 7 % 7 + 1 = 1, Monday 1 becomes
// 2 and Saturday 6 becomes 7.
int CalendarMonth::firstWeekday() const
{
    // Qt counts Monday as 1 and Sunday as 7.
    return m_first.dayOfWeek() % 7 + 1;
}

CalendarMonth::Cell CalendarMonth::cellOf(int day) const
{
    // p is the day's zero-based place, counted from the grid's first cell. In a month that starts
    // on a Wednesday (4), day 10 gives p = 9 + 3 = 12, which is row 2, column 6 (Friday).
    const int p = day - 1 + firstWeekday() - 1;
    return {qMin(p / 7 + 1, 6), p % 7 + 1};
}

int CalendarMonth::dayAt(int row, int col) const
{
    if (row < 1 || row > 6 || col < 1 || col > 7)
        return 0;
    // The inverse of cellOf. Cells before the first day or after the last day give 0.
    const int day = (row - 1) * 7 + col - firstWeekday() + 1;
    return day >= 1 && day <= daysInMonth() ? day : 0;
}

QString CalendarMonth::monthName(int month)
{
    static const std::array<const char*, 12> names = {"January", "February", "March",     "April",
                                                      "May",     "June",     "July",      "August",
                                                      "September", "October", "November", "December"};
    return month >= 1 && month <= 12 ? QString::fromLatin1(names[size_t(month - 1)]) : QString();
}

QString CalendarMonth::caption() const
{
    return monthName(m_month) + QStringLiteral("  -  ") + QString::number(m_year);
}

CalendarMonth CalendarMonth::previous() const
{
    return m_month == 1 ? CalendarMonth(m_year - 1, 12) : CalendarMonth(m_year, m_month - 1);
}

CalendarMonth CalendarMonth::next() const
{
    return m_month == 12 ? CalendarMonth(m_year + 1, 1) : CalendarMonth(m_year, m_month + 1);
}

namespace CalendarMarkers {

QPoint offset(int place)
{
    static const std::array<QPoint, 5> first = {QPoint(690, 285), QPoint(510, 285), QPoint(690, 465),
                                                QPoint(510, 465), QPoint(315, 285)};
    if (place < 0)
        place = 0;
    if (place < 5)
        return first[size_t(place)];
    if (place < 18)
        return {120, 285};
    return {0, 0};
}

int drawnType(const QVariant& type)
{
    bool ok = false;
    const int t = type.toInt(&ok);
    if (!ok || t < 0)
        return 0;
    return qMin(t, 5);
}

QColor colour(int type)
{
    static const std::array<QColor, 6> colours = {QColor(0, 0, 255),   QColor(255, 0, 255), QColor(255, 0, 0),
                                                  QColor(0, 255, 0),   QColor(255, 255, 0), QColor(0, 255, 255)};
    return colours[size_t(qBound(0, type, 5))];
}

} // namespace CalendarMarkers
