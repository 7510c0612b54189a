/*
 * Builds a modal dialog that collects a start date, a time, a gap in weeks, a count, a type and a
 * description, and hands them to AppointmentData::addWeekly as one series. The owner passes the
 * start day through setSelectedDate, and Form_Load fills in today when no start text was set. Save
 * runs ValidateInputData first and writes only when every check passed. The dialog closes with
 * accept only after the write succeeded. The start box is checked each time the person leaves it,
 * and each drop-down opens by itself when the person moves into it.
 */
#include "frmApptSchd.h"

#include "AppointmentData.h"
#include "AppointmentLists.h"
#include "Xwdeclr.h"
#include "db/DbError.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The longest description kept, both while typing and again when the series is written.
constexpr int kDescriptionLength = 254;

// A drop-down with its items and nothing chosen, so its current text stays empty until the person
// picks one; ValidateInputData relies on that empty text.
QComboBox* dropDown(QWidget* parent, const char* name, const QStringList& items)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(items);
    box->setCurrentIndex(-1);
    return box;
}

QLabel* label(QWidget* parent, const QString& text)
{
    return new QLabel(text, parent);
}

} // namespace

frmApptSchd::frmApptSchd(QWidget* parent)
    : WindowHabits(parent)
{
    setObjectName("frmApptSchd");
    setWindowTitle(" Weekly Appointment Scheduler");
    setModal(true);

    lblWeekday = new QLabel(this);
    lblWeekday->setObjectName("lblWeekday");
    QFont bold = lblWeekday->font();
    bold.setBold(true);
    lblWeekday->setFont(bold);
    txtStart = new QLineEdit(this);
    txtStart->setObjectName("txtStart");
    txtStart->setMaxLength(10);
    txtStart->setPlaceholderText("mm/dd/yyyy");
    cboTime = dropDown(this, "cboTime", {});
    // A scrolling list of a dozen times rather than all 96 down the whole screen.
    cboTime->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    cboTime->setMaxVisibleItems(12);
    cboInterval = dropDown(this, "cboInterval", {});
    txtQty = new QLineEdit(this);
    txtQty->setObjectName("txtQty");
    txtQty->setMaxLength(2);
    cboApptType = dropDown(this, "cboApptType", {});
    txtDescription = new QPlainTextEdit(this);
    txtDescription->setObjectName("txtDescription");
    cmdSave = new QPushButton("&Save", this);
    cmdSave->setObjectName("cmdSave");
    cmdExit = new QPushButton("E&XIT", this);
    cmdExit->setObjectName("cmdExit");
    // Neither button is auto-default, so Enter in a field presses neither Save nor EXIT.
    cmdSave->setAutoDefault(false);
    cmdExit->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(label(this, "Setup a weekly appointment for"), 0, 0);
    grid->addWidget(lblWeekday, 0, 1, 1, 2);
    grid->addWidget(label(this, "Starting on"), 1, 0);
    grid->addWidget(txtStart, 1, 1);
    grid->addWidget(label(this, "Appointment Time"), 2, 0);
    grid->addWidget(cboTime, 2, 1);
    grid->addWidget(label(this, "Interval between appointments of"), 3, 0);
    grid->addWidget(cboInterval, 3, 1);
    grid->addWidget(label(this, "Weeks"), 3, 2);
    grid->addWidget(label(this, "For a duration of"), 4, 0);
    grid->addWidget(txtQty, 4, 1);
    grid->addWidget(label(this, "appointments"), 4, 2);
    grid->addWidget(label(this, "Appointment Type"), 5, 0);
    grid->addWidget(cboApptType, 5, 1, 1, 2);
    grid->addWidget(label(this, "Appointment Description"), 6, 0, 1, 3);
    grid->addWidget(txtDescription, 7, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdExit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    Xwdeclr::InstallKeyFilter(txtStart, "D");
    Xwdeclr::InstallKeyFilter(txtQty, "6");
    connect(txtDescription, &QPlainTextEdit::textChanged, this, [this] {
        // Typed or pasted, the description keeps to its length and holds no "|".
        QString text = txtDescription->toPlainText();
        // Bars are removed before the cut, so only what remains counts toward the limit: a paste
        // of 300 characters with no bar keeps its first 254.
        const QString kept = text.remove(QLatin1Char('|')).left(kDescriptionLength);
        if (kept != txtDescription->toPlainText()) {
            // The blocker keeps setPlainText from running this handler again; the cursor is then
            // put back at the end, since replacing the text leaves it at the start.
            const QSignalBlocker block(txtDescription);
            txtDescription->setPlainText(kept);
            txtDescription->moveCursor(QTextCursor::End);
        }
    });
    connect(cmdSave, &QPushButton::clicked, this, &frmApptSchd::cmdSave_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmApptSchd::cmdExit_Click);
    // LoadComboBoxes clears each list before filling it, so calling it again does not double the
    // items.
    LoadComboBoxes();
    watchKeys();
}

void frmApptSchd::setSelectedDate(const QDate& day)
{
    m_selected = day;
    // An invalid day shows today in the box and the weekday label, while m_selected keeps the day
    // as given.
    const QDate start = day.isValid() ? day : platform::clock().today();
    txtStart->setText(AppointmentLists::dateText(start));
    lblWeekday->setText(DecodeWeekday(start));
}

void frmApptSchd::Form_Load()
{
    adjustSize();
    Xwdeclr::CenterForm(this);
    // Only when no owner filled the start box before loading; an invalid m_selected turns into
    // today there.
    if (txtStart->text().isEmpty())
        setSelectedDate(m_selected);
}

void frmApptSchd::LoadComboBoxes()
{
    cboInterval->clear();
    // Intervals of 1 to 12 weeks; the chosen number times 7 is the gap in days when saving.
    for (int weeks = 1; weeks <= 12; ++weeks)
        cboInterval->addItem(QString::number(weeks));
    // Adding items to an empty box selects the first one, so each list is reset to no choice after
    // filling.
    cboInterval->setCurrentIndex(-1);
    cboApptType->clear();
    cboApptType->addItems(AppointmentLists::schedulerTypes());
    cboApptType->setCurrentIndex(-1);
    cboTime->clear();
    cboTime->addItems(AppointmentLists::times());
    cboTime->setCurrentIndex(-1);
}

QString frmApptSchd::DecodeWeekday(const QDate& date)
{
    // QLocale::dayName uses the same numbering as dayOfWeek, 1 for Monday to 7 for Sunday; the
    // English locale keeps the name fixed whatever the system language.
    return date.isValid() ? QLocale(QLocale::English).dayName(date.dayOfWeek()) : QString();
}

void frmApptSchd::txtStart_LostFocus()
{
    const QDate start = AppointmentLists::readDate(txtStart->text());
    if (start.isValid()) {
        lblWeekday->setText(DecodeWeekday(start));
        return;
    }
    // The message box takes the focus, but eventFilter ignores a FocusOut that was not moved by
    // the person, so this check does not run again in a loop.
    platform::msgBox("You have not entered a valid date");
    txtStart->setFocus();
}

bool frmApptSchd::ValidateInputData()
{
    // Only the first failing check's message is shown, in this order: missing date or time,
    // unreadable date or time, missing interval or count, missing type or a description of blanks
    // only.
    QString failure;
    const QDate start = AppointmentLists::readDate(txtStart->text());
    if (txtStart->text().trimmed().isEmpty() || cboTime->currentText().isEmpty())
        failure = "Date and Time information must be entered";
    else if (!start.isValid() || !AppointmentLists::timeOfDay(cboTime->currentText()).isValid())
        failure = "An invalid date or time was entered";
    else if (cboInterval->currentText().isEmpty() || txtQty->text().trimmed().isEmpty())
        failure = "The interval and duration of the appointments must be entered";
    else if (cboApptType->currentText().isEmpty() || txtDescription->toPlainText().trimmed().isEmpty())
        failure = "The appointment type and a unique description must be entered";
    if (failure.isEmpty())
        return true;
    platform::msgBox(failure, platform::Buttons::Ok, platform::Icon::Information, "Incomplete Entry");
    return false;
}

bool frmApptSchd::SaveScheduledAppointments()
{
    const QDate start = AppointmentLists::readDate(txtStart->text());
    // An interval of "2" with a count of "10" gives step 14 and count 10 for addWeekly.
    const int step = cboInterval->currentText().toInt() * 7;
    const int count = txtQty->text().trimmed().toInt();
    // The type number is the first character of the chosen type text; a text that starts with
    // anything but a digit gives 0.
    const int type = cboApptType->currentText().left(1).toInt();
    try {
        AppointmentData::addWeekly(Xwdeclr::DbConnection(), start, cboTime->currentText(), type,
                                   txtDescription->toPlainText().left(kDescriptionLength), step, count);
    } catch (const db::DbError&) {
        // The database error is shown as a message and the dialog stays open for another try.
        platform::msgBox("Unable to save scheduled appointments");
        return false;
    }
    return true;
}

void frmApptSchd::cmdSave_Click()
{
    if (!ValidateInputData())
        return;
    // Both a failed check and a failed write leave the dialog open with what was typed.
    if (SaveScheduledAppointments())
        accept();
}

void frmApptSchd::cmdExit_Click()
{
    // Closes with nothing written; Esc comes here as well through escapePressed.
    reject();
}

bool frmApptSchd::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtStart && event->type() == QEvent::FocusIn)
        lblWeekday->setText("???");
    // Focus taken by another window (the message box itself) is no leaving of the box.
    if (watched == txtStart && event->type() == QEvent::FocusOut && isVisible() && Xwdeclr::FocusMovedByPerson(event))
        txtStart_LostFocus();
    // A list that closes hands its box the focus back: opening it again then would never let go.
    if (event->type() == QEvent::FocusIn && Xwdeclr::FocusMovedByPerson(event))
        if (auto* box = qobject_cast<QComboBox*>(watched))
            Xwdeclr::DropDownCombo(box);
    // Every event, handled here or not, still goes on to WindowHabits' own filter.
    return WindowHabits::eventFilter(watched, event);
}
