#pragma once
#include <QColor>
#include <QDate>
#include <QPoint>
#include <QString>

// One month as the calendar lays it out: weeks from Sunday to Saturday in grid rows 1 to 6,
// columns 1 (Sunday) to 7 (Saturday).
class CalendarMonth
{
public:
    CalendarMonth(int year, int month);

    int year() const { return m_year; }
    int month() const { return m_month; }
    QDate first() const { return m_first; }
    // The first day of the following month: the open end of the month's date range.
    QDate end() const { return m_first.addMonths(1); }
    // 1 = Sunday to 7 = Saturday.
    int firstWeekday() const;
    int daysInMonth() const { return m_first.daysInMonth(); }

    struct Cell
    {
        int row = 0;
        int col = 0;
        bool operator==(const Cell&) const = default;
    };
    // The grid cell of a day of this month.
    Cell cellOf(int day) const;
    // The day shown in a cell, 0 for a blank cell.
    int dayAt(int row, int col) const;

    // "January" ... "December", for month 1 to 12.
    static QString monthName(int month);
    // "May  -  2026", the month button's caption.
    QString caption() const;

    // The previous and the next month, across the year's end.
    CalendarMonth previous() const;
    CalendarMonth next() const;

private:
    int m_year;
    int m_month;
    QDate m_first;
};

// The coloured boxes that mark the contacts or appointments of a day.
namespace CalendarMarkers {
// Width and height of a marker, twips.
inline constexpr int Size = 200;
// A day cell is 900 twips wide and 550 high; markers sit at these offsets within it.
inline constexpr int CellWidth = 900;
inline constexpr int CellHeight = 550;
// Offset (twips) of the k-th marker of a day; from the 19th on all sit at the cell's corner.
QPoint offset(int place);
// The type a marker is drawn as: a missing or negative type is 0, one of 6 or more is 5.
int drawnType(const QVariant& type);
// The marker colour of a type (0 blue, 1 magenta, 2 red, 3 green, 4 yellow, 5 cyan).
QColor colour(int type);
} // namespace CalendarMarkers
