#pragma once
#include "XwWindows.h"
#include "WindowHabits.h"
#include "links/SelectedDateLink.h"
#include "forms/WindowControls.h"

#include <QDate>
#include <QDialog>

// The weekly scheduler: writes a series of appointments a number of weeks apart, each marked as
// made by the scheduler, so that the book can delete the series by its description.
class frmApptSchd : public WindowHabits<QDialog>, public XwWindows::Loadable, public SelectedDateLink
{
    Q_OBJECT
public:
    explicit frmApptSchd(QWidget* parent = nullptr);

    QLabel* lblWeekday = nullptr;
    QLineEdit* txtStart = nullptr;
    QComboBox* cboTime = nullptr;
    QComboBox* cboInterval = nullptr;
    QLineEdit* txtQty = nullptr;
    QComboBox* cboApptType = nullptr;
    QPlainTextEdit* txtDescription = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdExit = nullptr;

    QDate SelectedDate() const { return m_selected; }
    void setSelectedDate(const QDate& day) override;

    // "Monday" for a date, by its weekday.
    static QString DecodeWeekday(const QDate& date);

public:
    void Form_Load() override;

public slots:
    void LoadComboBoxes();
    // The first failing check's message, shown; false when one failed.
    bool ValidateInputData();
    // Writes the series; false when the database refused (the reason was shown).
    bool SaveScheduledAppointments();
    void cmdSave_Click();
    void cmdExit_Click();
    // What leaving the start box does: its weekday, or a message and the focus back.
    void txtStart_LostFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void escapePressed() override { cmdExit_Click(); }

private:
    QDate m_selected;
};
