#pragma once
#include "AppointmentsModel.h"
#include "XwChildWindow.h"
#include "forms/WindowControls.h"
#include "frmXwMDI.h"
#include "links/SelectedDateLink.h"

#include <QDate>
#include <QList>

class QAction;
class QMenu;
class QTimer;

// The appointment book: the user's personal appointments of one day (Today) or of all days
// (All) in a grid that writes what is typed at once; a yearly copy of birthdays and
// anniversaries, deletion of old entries by type, weekly series made by the scheduler and their
// deletion.
class frmAppointment : public XwChildWindow, public XwMenuOwner, public SelectedDateLink
{
    Q_OBJECT
public:
    explicit frmAppointment(QWidget* parent = nullptr);

    QList<QMenu*> frameMenus() const override;

    // Controls
    QLabel* lblDate = nullptr;
    QList<QLabel*> lblInfo; // 0 the heading, 1 the note on writing
    QTableView* ssgAppointments2 = nullptr;
    QFrame* picSchedDelete = nullptr;
    QListWidget* lstAppt = nullptr;
    QPushButton* cmdDelAll = nullptr;
    QPushButton* cmdDelNew = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdExit = nullptr;
    QTimer* Timer1 = nullptr;

    // Menus
    QMenu* mnuToday = nullptr;
    QMenu* mnuAll = nullptr;
    QMenu* mnuSort = nullptr;
    QMenu* mnuMaintenance = nullptr;
    QMenu* mnuCopy = nullptr;
    QAction* mnuBirthday = nullptr;
    QMenu* mnuDelete = nullptr;
    QList<QAction*> mnuDelType; // by appointment type 0 to 5
    QAction* mnuScheduler = nullptr;
    QAction* mnuDelSched = nullptr;

    AppointmentsModel* model() const { return m_model; }
    QDate SelectedDate() const { return m_selected; }
    void setSelectedDate(const QDate& day) override;
    bool allView() const;
    // True while the grid's time or type list is open.
    bool listOpen() const { return m_listOpen; }
    int helpContext() const { return m_helpContext; }
    // The grid's open time or type list, or nullptr.
    QComboBox* openList() const;

public:
    void Form_Load() override;

public slots:
    void mnuToday_Click();
    void mnuAll_Click();
    void mnuSort_Click();
    // Replaces next year's birthdays and anniversaries with this year's.
    void CopyBirthdayData();
    // Deletes the entries of a type older than the selected day, after asking.
    void DeleteDatabaseEntries(int type);
    void mnuScheduler_Click();
    void DisplayScheduleDeleteWindow();
    void EnableMenuBar(bool on);
    void lstAppt_Click();
    void cmdDelAll_Click();
    void cmdDelNew_Click();
    void cmdCancel_Click();
    void RemoveEntryFromListbox();
    void cmdExit_Click();
    // Opens the current cell's list when it has one and no list is open.
    void Timer1_Timer();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Esc closes an open list of the grid; otherwise it is EXIT, while EXIT can be pressed.
    void escapePressed() override;

private:
    void AssignDataControl(bool all);
    // A write the database did not take: once the grid's editor has let go, the reason, the rows
    // read again and the focus back in the grid.
    void writeFailed(const AppointmentsModel::WriteFailure& failure);
    void reloadShowingFailure();
    void deleteRow(int row);
    void backToTheGrid();
    void SetupAppointmentGrid();
    void deleteSeries(bool newerOnly);
    void setListOpen(bool open) { m_listOpen = open; }
    QMenu* commandMenu(const char* name, const QString& caption, void (frmAppointment::*slot)());

    friend class AppointmentDelegate;
    AppointmentsModel* m_model = nullptr;
    QDate m_selected;
    bool m_listOpen = false;
    int m_helpContext = 4380;
};
