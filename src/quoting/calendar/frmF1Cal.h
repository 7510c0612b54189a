#pragma once
#include "CalendarMonth.h"
#include "XwChildWindow.h"
#include "forms/WindowControls.h"
#include "links/F1CalLink.h"

#include <QDate>
#include <QList>

// The proposal calendar: one month as a grid of days, a coloured box on a day for each contact
// type of the proposals planned that day (or each type of the user's appointments), the chosen
// day's proposals or appointments below, and the way into the appointment book.
class frmF1Cal : public XwChildWindow, public F1CalLink
{
    Q_OBJECT
public:
    explicit frmF1Cal(QWidget* parent = nullptr);

    // Controls
    QPushButton* cmdPrev = nullptr;
    QPushButton* cmdMonth = nullptr;
    QPushButton* cmdNext = nullptr;
    platform::SheetView* vaSpread1 = nullptr;
    QList<QRadioButton*> optCalendar; // 0 open proposals, 1 all proposals, 2 appointments
    QGroupBox* fraProposal = nullptr;
    QGroupBox* fraUser = nullptr;
    QListWidget* lstFollowUps = nullptr;
    QPushButton* cmdSelect = nullptr;
    QPushButton* cmdAppointment = nullptr;
    QPushButton* cmdExit = nullptr;

    // One marker box on the grid.
    struct Marker
    {
        QDate day;
        int row = 0;   // grid row 1 to 6
        int col = 0;   // grid column 1 to 7
        int place = 0; // its place among the day's markers
        int type = 0;  // as drawn, 0 to 5
        QPoint offset; // within the day's cell, twips
        QColor colour;
        QFrame* box = nullptr;
    };
    const QList<Marker>& markers() const { return m_markers; }

    bool openStatus() const { return m_openStatus; }
    // Also selects the matching mode button unless appointments are shown.
    void setOpenStatus(bool open) override;
    bool appointmentsMode() const;
    CalendarMonth displayedMonth() const { return CalendarMonth(m_year, m_month); }
    int displayedDay() const { return m_day; }
    int selectedRow() const { return m_selRow; }
    int selectedCol() const { return m_selCol; }

    // The heading line of the day list in each mode.
    static QString proposalHeading();
    static QString appointmentHeading();

public:
    void Form_Load() override;

public slots:
    void RefreshCalendarDisplay() override;
    // Draws the displayed month and selects its cell of the displayed day.
    void DisplayCalendarData();
    // Places the markers of the displayed month.
    void DisplayQuoteMarkers();
    void UnloadMarkers();
    // A click on a cell of the grid; row 0 is the heading row.
    void vaSpread1_Click(int col, int row);
    // What the window does each time it becomes active.
    void Form_Activate();
    void optCalendar_Click(int index);
    void lstFollowUps_Click();
    void cmdSelect_Click();
    void cmdAppointment_Click();
    void cmdPrev_Click();
    void cmdNext_Click();
    void cmdMonth_Click();
    void cmdExit_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QGroupBox* legend(const QString& name, const QString& title, const QStringList& texts);
    void placeMarkerBoxes();
    void selectCell(int row, int col);
    void listDay(const QDate& day);
    void showMonth(const CalendarMonth& month);

    bool m_openStatus = false;
    int m_year = 0;
    int m_month = 0;
    int m_day = 0;
    int m_selRow = 0;
    int m_selCol = 0;
    QString m_dayText;
    QList<Marker> m_markers;
};
