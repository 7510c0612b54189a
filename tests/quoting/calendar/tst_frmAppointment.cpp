// The appointment book and the weekly scheduler: the grid's views and edits, the yearly copy of
// birthdays, the deletions and the series.
#include "CalendarFixture.h"
#include "WriteBetween.h"

#include "AppointmentsModel.h"
#include "XwSettings.h"
#include "frmAppointment.h"
#include "frmApptSchd.h"
#include "db/VersionedWrite.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>

using platform::Answer;

namespace {

// Makes the database refuse to store an appointment with this description, so that a run fails
// part way.
void refuseNotes(const QSqlDatabase& conn, const QString& notes)
{
    // PostgreSQL needs a separate trigger function, and its unquoted names are folded to
    // lowercase. The other branch uses SQLite's trigger form, where a WHEN clause and RAISE(ABORT)
    // refuse the row.
    if (db::backendOf(conn) == db::Backend::PostgreSQL) {
        db::exec(conn, "CREATE FUNCTION refuse_notes() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                       "IF NEW.appointnotes = '" + notes + "' THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$");
        db::exec(conn, "CREATE TRIGGER refuse_notes BEFORE INSERT ON appointments FOR EACH ROW EXECUTE FUNCTION refuse_notes()");
    } else {
        db::exec(conn, "CREATE TRIGGER refuse_notes BEFORE INSERT ON Appointments WHEN NEW.AppointNotes = '" + notes
                           + "' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }
}

} // namespace

// init gives each test function a fresh Fixture with today set to 5/1/2026. cleanup fails the test
// if the fake message boxes recorded a problem or if a canned answer was never used.
class tst_frmAppointment : public QObject
{
    Q_OBJECT

    std::unique_ptr<cal::Fixture> m_f;

    fakes::FakeMessageBoxes& messages() { return m_f->fakes.messages; }
    QStringList stored() { return cal::storedAppointments(m_f->conn); }

    // Loads the book through the window registry, sets the selected date between loading and
    // showing, and returns the loaded widget.
    frmAppointment& open(const QDate& selected)
    {
        auto* w = qobject_cast<frmAppointment*>(XwWindows::load(XwWindows::Window::frmAppointment));
        w->setSelectedDate(selected);
        XwWindows::show(XwWindows::Window::frmAppointment);
        return *w;
    }

    // The grid's rows as "date|time|type|notes" (date only in the All view).
    static QStringList shown(const frmAppointment& w)
    {
        QStringList rows;
        const QAbstractItemModel* m = w.ssgAppointments2->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (int c = w.allView() ? 0 : 1; c < 4; ++c)
                cells << m->index(r, c).data().toString();
            rows << cells.join('|');
        }
        return rows;
    }

    // Writes through the model's setData, as a finished cell edit would. It returns false when the
    // model refuses the text.
    static bool set(frmAppointment& w, int row, int col, const QString& text)
    {
        QAbstractItemModel* m = w.ssgAppointments2->model();
        return m->setData(m->index(row, col), text);
    }

    // Keys as typed at the keyboard: to the control with the focus, whatever opened meanwhile.
    static void typeKeys(const QString& keys)
    {
        // The focus widget is looked up again for every key, so an editor or list opened by one
        // key receives the next. Each character is sent as its Latin-1 code.
        for (const QChar c : keys) {
            QWidget* target = QApplication::focusWidget();
            QVERIFY(target);
            QTest::keyClick(target, c.toLatin1());
        }
    }
    // The list a cell drops on entry is closed again, as Esc would, so that typing goes into the cell.
    static void closeOpenList()
    {
        qt::settle();
        // Loops until no popup is left. A combo box's popup is closed through its owning box's
        // hidePopup; any other popup is closed directly.
        while (QWidget* popup = QApplication::activePopupWidget()) {
            if (auto* box = qobject_cast<QComboBox*>(popup->parentWidget()))
                box->hidePopup();
            else
                popup->close();
        }
    }

    // Three appointments on 5/13 are inserted out of time order, plus one on the day before and
    // one on the day after. This lets the tests check both the day filter and the time sort.
    void seedDay()
    {
        const QDate day(2026, 5, 13);
        cal::addAppointment(m_f->conn, day, "10:00 AM", 2, "Budget review");
        cal::addAppointment(m_f->conn, day, "9:00 AM", 1, "Dentist");
        cal::addAppointment(m_f->conn, day, "12:15 PM", 3, "Lunch");
        cal::addAppointment(m_f->conn, QDate(2026, 5, 12), "3:00 PM", 4, "Forklift class");
        cal::addAppointment(m_f->conn, QDate(2026, 5, 14), "8:00 AM", 5, "Day off");
    }

private slots:
    void init()
    {
        m_f = std::make_unique<cal::Fixture>();
        m_f->today(QDate(2026, 5, 1));
    }
    void cleanup()
    {
        // The modal runner is cleared before the checks, so one test's dialog handling never
        // reaches the next test.
        XwWindows::setModalRunner(nullptr);
        QCOMPARE(messages().problems(), QStringList());
        QCOMPARE(messages().unusedAnswers(), 0);
        m_f.reset();
    }

    void viewsAndSorting()
    {
        seedDay();
        frmAppointment& w = open(QDate(2026, 5, 13));
        QCOMPARE(w.windowTitle(), " Personal Appointments ");
        QCOMPARE(w.lblDate->text(), "5/13/2026");
        QCOMPARE(w.mnuDelete->title(), "&Delete Records Older Than 5/13/2026");
        QVERIFY(w.lblDate->isVisible());
        // In the Today view both the Date column and the Version column are hidden.
        QVERIFY(w.ssgAppointments2->isColumnHidden(AppointmentsModel::DateColumn));
        QVERIFY(w.ssgAppointments2->isColumnHidden(AppointmentsModel::VersionColumn));
        // Ordered by the time of day; the empty row for a new appointment below.
        QCOMPARE(shown(w), QStringList({"9:00 AM|1|Dentist", "10:00 AM|2|Budget review", "12:15 PM|3|Lunch", "||"}));

        // The All view lists all five seeded rows by date and then time, with the empty row last.
        w.mnuAll_Click();
        QVERIFY(!w.lblDate->isVisible());
        QVERIFY(!w.ssgAppointments2->isColumnHidden(AppointmentsModel::DateColumn));
        QCOMPARE(shown(w), QStringList({"5/12/2026|3:00 PM|4|Forklift class", "5/13/2026|9:00 AM|1|Dentist",
                                        "5/13/2026|10:00 AM|2|Budget review", "5/13/2026|12:15 PM|3|Lunch",
                                        "5/14/2026|8:00 AM|5|Day off", "|||"}));

        // A new row stays where it was typed until Sort Data reads the rows again.
        QVERIFY(set(w, 5, AppointmentsModel::DateColumn, "5/1/2026"));
        // The row typed with 5/1/2026 stays at index 5. After Sort Data it comes first, because
        // 5/1 is earlier than 5/12.
        QCOMPARE(shown(w)[5], "5/1/2026|||");
        w.mnuSort_Click();
        QCOMPARE(shown(w)[0], "5/1/2026|||");

        w.mnuToday_Click();
        // Back in the Today view there are the three rows of 5/13 plus the empty row, four in all.
        QCOMPARE(shown(w).size(), 4);
    }

    // A midnight held as text without the fraction of a second (rows another program or the demo
    // wrote) is on its own day, not the day before.
    void dayOfATextMidnight()
    {
        // The row is written with raw SQL so that its date is stored as text with no fractional
        // seconds.
        db::exec(m_f->conn, db::sqlText(m_f->conn, "INSERT INTO {Appointments} ({AppointDate}, {AppointTime}, {AppointType}, "
                                                   "{AppointNotes}) VALUES ('2026-05-14 00:00:00', '8:00 AM', 5, 'Day off')"));
        frmAppointment& w = open(QDate(2026, 5, 13));
        // On 5/13 the row must not appear; only the empty row is shown.
        QCOMPARE(shown(w), QStringList({"||"}));
        w.setSelectedDate(QDate(2026, 5, 14));
        w.mnuToday_Click();
        QCOMPARE(shown(w), QStringList({"8:00 AM|5|Day off", "||"}));
    }

    void editsAreWrittenAtOnce()
    {
        seedDay();
        frmAppointment& w = open(QDate(2026, 5, 13));
        // A row added in the Today view lands on the chosen day whatever its hidden Date cell held.
        QVERIFY(set(w, 3, AppointmentsModel::DateColumn, "1/1/2020"));
        QVERIFY(set(w, 3, AppointmentsModel::TimeColumn, "7:45 AM"));
        QVERIFY(set(w, 3, AppointmentsModel::TypeColumn, "2"));
        QVERIFY(set(w, 3, AppointmentsModel::NotesColumn, "Parts meeting"));
        QVERIFY(stored().contains("5/13/2026 7:45 AM|2|Parts meeting|"));
        // The five seeded rows plus the one just typed make six.
        QCOMPARE(stored().size(), 6);

        w.mnuAll_Click();

        // In the All view the Date cell moves the appointment.
        QCOMPARE(shown(w)[0], "5/12/2026|3:00 PM|4|Forklift class");
        // A leading zero in the month is accepted, and the row is stored as 5/20/2026.
        QVERIFY(set(w, 0, AppointmentsModel::DateColumn, "05/20/2026"));
        QVERIFY(stored().contains("5/20/2026 3:00 PM|4|Forklift class|"));

        // Someone else changed the row meanwhile: nothing is overwritten, the grid reads again.
        db::exec(m_f->conn, db::sqlText(m_f->conn, "UPDATE {Appointments} SET {AppointNotes} = ? WHERE {AppointNotes} = ?"),
                 {"Dentist (moved)", "Dentist"});
        // The row is found by its text, because the date move above may have changed the rows'
        // order in the All view.
        const int dentist = shown(w).indexOf("5/13/2026|9:00 AM|1|Dentist");
        QVERIFY(dentist >= 0);
        QVERIFY(!set(w, dentist, AppointmentsModel::NotesColumn, "Dentist, bring forms"));
        // QTRY is used because the message may appear only after the refused setData has returned.
        QTRY_COMPARE(messages().texts(), QStringList({"The record may have been changed or deleted by another user."}));
        QTRY_VERIFY(shown(w).contains("5/13/2026|9:00 AM|1|Dentist (moved)"));
        QVERIFY(!stored().join('\n').contains("bring forms"));
    }

    // What a cell cannot take is refused with a message naming the column and the text; nothing
    // is written.
    void refusedInput_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message"); // empty: taken
        const int date = AppointmentsModel::DateColumn;
        const int time = AppointmentsModel::TimeColumn;
        const int type = AppointmentsModel::TypeColumn;
        // February 30 does not exist, month 13 is out of range, and "5/20" has no year. Each is
        // refused with the date message.
        QTest::newRow("30 February") << date << "2/30/2024" << "Date: \"2/30/2024\" is not a date (month/day/year).";
        QTest::newRow("month 13") << date << "13/45/2026" << "Date: \"13/45/2026\" is not a date (month/day/year).";
        QTest::newRow("no year") << date << "5/20" << "Date: \"5/20\" is not a date (month/day/year).";
        QTest::newRow("date emptied") << date << "" << "Date: \"\" is not a date (month/day/year).";
        // 2028 is a leap year, so February 29 is taken.
        QTest::newRow("29 February of a leap year") << date << "2/29/2028" << "";
        QTest::newRow("type 6") << type << "6" << "Type: \"6\" is not a type from 0 to 5.";
        QTest::newRow("type letter") << type << "a" << "Type: \"a\" is not a type from 0 to 5.";
        // The whole text must be a type from 0 to 5, so "12" is refused even though it begins with
        // a valid digit.
        QTest::newRow("type 12, not 1") << type << "12" << "Type: \"12\" is not a type from 0 to 5.";
        QTest::newRow("type -1") << type << "-1" << "Type: \"-1\" is not a type from 0 to 5.";
        QTest::newRow("type 5") << type << "5" << "";
        QTest::newRow("time off the list") << time << "9:05 AM"
                                           << "Time: \"9:05 AM\" is not a time of the list (12:00 AM to 11:45 PM).";
        QTest::newRow("time of the list") << time << "11:45 PM" << "";
        QTest::newRow("description of 256") << int(AppointmentsModel::NotesColumn) << QString(256, 'x')
                                            << "     Appointment Description: longer than 255 characters.";
    }
    // Each case edits row 0 of the All view, which is the 5/12 Forklift class row. An accepted
    // value always differs from that row's stored one, so a write shows up as a changed stored
    // list.
    void refusedInput()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        seedDay();
        frmAppointment& w = open(QDate(2026, 5, 13));
        w.mnuAll_Click();
        const QStringList before = stored();
        // set must succeed exactly when no message is expected.
        QCOMPARE(set(w, 0, column, typed), message.isEmpty());
        if (message.isEmpty()) {
            QCOMPARE(messages().count(), 0);
            QVERIFY(stored() != before);
            return;
        }
        QCOMPARE(messages().texts(), QStringList{message});
        QCOMPARE(messages().last().icon, platform::Icon::Exclamation);
        QCOMPARE(stored(), before);
        // After a refusal the grid keeps the row as it was.
        QCOMPARE(shown(w)[0], "5/12/2026|3:00 PM|4|Forklift class");
    }

    // Typed into the grid: Enter and Tab say what is wrong and the cell stays in editing with what
    // was typed; mended, it is written.
    void refusedTextStaysInEditing()
    {
        seedDay();
        frmAppointment& w = open(QDate(2026, 5, 13));
        w.mnuAll_Click();
        const QStringList before = stored();
        const QModelIndex cell = w.model()->index(0, AppointmentsModel::DateColumn);
        w.ssgAppointments2->setCurrentIndex(cell);
        // Return and Tab are tried in turn. Each must show the message and keep the same editor
        // open, holding the rejected text.
        for (int key : {Qt::Key_Return, Qt::Key_Tab}) {
            w.ssgAppointments2->edit(cell);
            auto* editor = qobject_cast<QLineEdit*>(w.ssgAppointments2->indexWidget(cell));
            QVERIFY(editor);
            editor->setText("2/30/2024");
            QTest::keyClick(editor, Qt::Key(key));
            qt::settle();
            QCOMPARE(messages().texts().last(), "Date: \"2/30/2024\" is not a date (month/day/year).");
            QCOMPARE(w.ssgAppointments2->indexWidget(cell), editor);
            QCOMPARE(editor->text(), "2/30/2024");
            QCOMPARE(stored(), before);
        }
        // One message is shown per key, so there are two after the loop.
        QCOMPARE(messages().count(), 2);
        auto* editor = qobject_cast<QLineEdit*>(w.ssgAppointments2->indexWidget(cell));
        QVERIFY(editor);
        editor->setText("2/28/2024");
        QTest::keyClick(editor, Qt::Key_Return);
        qt::settle();
        QVERIFY(!w.ssgAppointments2->indexWidget(cell));
        QVERIFY(stored().contains("2/28/2024 3:00 PM|4|Forklift class|"));
        // The mended date is written, and no further message appears.
        QCOMPARE(messages().count(), 2);
    }

    // A row another workstation changed, edited in the grid and left with Enter: the message, and
    // the book stays open with the rows read again and the focus in the grid.
    void conflictKeepsTheBookOpen()
    {
        // The test fails if Qt prints any warning mentioning closeEditor or commitData while the
        // conflict is handled.
        QTest::failOnWarning(QRegularExpression("closeEditor|commitData"));
        seedDay();
        frmAppointment& w = open(QDate(2026, 5, 13));
        w.window()->activateWindow();
        // Activation may not succeed on every platform. The focus check further down runs only if
        // it did.
        const bool active = QTest::qWaitForWindowActive(w.window());
        // A second connection, named "other", changes the Dentist row as another workstation
        // would.
        const QSqlDatabase other = m_f->database.open("other");
        db::exec(other, db::sqlText(other, "UPDATE {Appointments} SET {AppointNotes} = ? WHERE {AppointNotes} = ?"),
                 {"Dentist (moved)", "Dentist"});
        const QModelIndex cell = w.model()->index(0, AppointmentsModel::NotesColumn);
        w.ssgAppointments2->setCurrentIndex(cell);
        w.ssgAppointments2->edit(cell);
        auto* editor = qobject_cast<QLineEdit*>(w.ssgAppointments2->indexWidget(cell));
        QVERIFY(editor);
        editor->setText("Dentist, bring forms");
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(messages().texts(), QStringList({"The record may have been changed or deleted by another user."}));
        qt::settle();
        QVERIFY(XwWindows::loaded(XwWindows::Window::frmAppointment));
        // The book is still in the Today view, and it shows the row as read again with the other
        // workstation's text.
        QCOMPARE(shown(w), QStringList({"9:00 AM|1|Dentist (moved)", "10:00 AM|2|Budget review", "12:15 PM|3|Lunch", "||"}));
        QVERIFY(!w.ssgAppointments2->indexWidget(cell));
        QVERIFY(w.ssgAppointments2->currentIndex().isValid());
        if (active)
            QVERIFY(w.ssgAppointments2->hasFocus() || w.ssgAppointments2->viewport()->hasFocus());
        QVERIFY(!stored().join('\n').contains("bring forms"));
        // The next edit of the row, now read again, is written.
        QVERIFY(set(w, 0, AppointmentsModel::NotesColumn, "Dentist, bring forms"));
        QVERIFY(stored().contains("5/13/2026 9:00 AM|1|Dentist, bring forms|"));
    }

    // One appointment typed into the empty row at the keyboard, cell after cell, in both views:
    // one row is stored, and the grid's cursor stays on it while it is typed.
    void oneTypedAppointmentIsOneRow_data()
    {
        QTest::addColumn<bool>("all");
        QTest::newRow("Today view") << false;
        QTest::newRow("All view") << true;
    }
    void oneTypedAppointmentIsOneRow()
    {
        QFETCH(bool, all);
        seedDay();
        frmAppointment& w = open(QDate(2026, 5, 13));
        if (all)
            w.mnuAll_Click();
        w.window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.window()));
        const QStringList before = stored();
        // The empty row's index equals the number of stored rows, because it always sits below
        // them.
        const int row = w.model()->storedCount();
        w.ssgAppointments2->setFocus();
        if (all) {
            w.ssgAppointments2->setCurrentIndex(w.model()->index(row, AppointmentsModel::DateColumn));
            // In the All view typing starts in the Date cell, and Tab moves on to Time. In the
            // Today view the cursor starts on Time.
            typeKeys("5/20/2026");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            qt::settle();
        } else {
            w.ssgAppointments2->setCurrentIndex(w.model()->index(row, AppointmentsModel::TimeColumn));
        }
        QCOMPARE(w.ssgAppointments2->currentIndex(), w.model()->index(row, AppointmentsModel::TimeColumn));
        // Entering a Time or Type cell drops its list; that list is closed so the typed keys reach
        // the cell.
        closeOpenList();
        typeKeys("2:00");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        qt::settle();
        QCOMPARE(w.ssgAppointments2->currentIndex(), w.model()->index(row, AppointmentsModel::TypeColumn));
        closeOpenList();
        typeKeys("3");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        qt::settle();
        QCOMPARE(w.ssgAppointments2->currentIndex(), w.model()->index(row, AppointmentsModel::NotesColumn));
        typeKeys("Tour keyboard test");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        qt::settle();
        // In the Today view the new row takes the selected day, 5/13/2026. The typed "2:00" is
        // stored as "2:00 AM".
        const QString day = all ? "5/20/2026" : "5/13/2026";
        QStringList expected = before;
        expected << day + " 2:00 AM|3|Tour keyboard test|";
        // Both lists are sorted before comparing, because the new row's place in key order is not
        // what is being checked.
        expected.sort();
        QStringList now = stored();
        now.sort();
        QCOMPARE(now, expected);
        QCOMPARE(messages().count(), 0);
    }

    // Another workstation writes the row right after this book's write and before the book
    // learns the row's new version: the book's next save of that row must meet the conflict, for
    // a changed row and for one just added.
    void writeBetweenSaveAndVersionRead_data()
    {
        QTest::addColumn<bool>("added");
        QTest::newRow("changed row") << false;
        QTest::newRow("added row") << true;
    }
    void writeBetweenSaveAndVersionRead()
    {
        QFETCH(bool, added);
        seedDay();
        frmAppointment& w = open(QDate(2026, 5, 13));
        const int row = added ? w.model()->storedCount() : 0;
        // The callback opens a second connection as another workstation and changes the notes
        // "Mine" to "Theirs". WriteBetween runs it between the book's save and the book's reading
        // of the row's version.
        WriteBetween other([&] {
            const QSqlDatabase second = m_f->database.openOtherWorkstation("second");
            db::exec(second, db::sqlText(second, "UPDATE {Appointments} SET {AppointNotes} = ? WHERE {AppointNotes} = ?"),
                     {"Theirs", "Mine"});
        });
        const bool saved = set(w, row, AppointmentsModel::NotesColumn, "Mine");
        // finish waits for the other write before the results are checked.
        other.finish();
        QVERIFY(saved);
        // The save takes the row's version from its own write.
        QVERIFY(other.written);
        // The second connection is closed before the stored rows are read.
        db::closeConnection("second");
        QVERIFY(stored().join('\n').contains("|Theirs|"));

        // The book's version of the row came from its own write, so the second save meets the
        // other workstation's change and is refused.
        QVERIFY(!set(w, row, AppointmentsModel::NotesColumn, "Mine again"));
        QTRY_COMPARE(messages().texts(), QStringList({"The record may have been changed or deleted by another user."}));
        QVERIFY(!stored().join('\n').contains("Mine again"));
        QVERIFY(stored().join('\n').contains("|Theirs|"));
    }

    void deleteKeyRemovesTheMarkedRow()
    {
        seedDay();
        frmAppointment& w = open(QDate(2026, 5, 13));
        // Row 1 is the 10:00 AM Budget review. It is both marked and current before Delete is
        // pressed.
        w.ssgAppointments2->setCurrentIndex(w.model()->index(1, AppointmentsModel::TimeColumn));
        w.ssgAppointments2->selectRow(1);
        QTest::keyClick(w.ssgAppointments2, Qt::Key_Delete);
        QCOMPARE(shown(w), QStringList({"9:00 AM|1|Dentist", "12:15 PM|3|Lunch", "||"}));
        // Five seeded rows minus the deleted one leave four.
        QCOMPARE(stored().size(), 4);
        // The empty row is nothing to delete.
        w.ssgAppointments2->selectRow(2);
        QTest::keyClick(w.ssgAppointments2, Qt::Key_Delete);
        QCOMPARE(stored().size(), 4);
    }

    void dropDownLists()
    {
        seedDay();
        frmAppointment& w = open(QDate(2026, 5, 13));
        w.ssgAppointments2->setCurrentIndex(w.model()->index(0, AppointmentsModel::TimeColumn));
        // The timer handler is called directly; it opens the list for the current cell.
        w.Timer1_Timer();
        QComboBox* list = w.openList();
        QVERIFY(list);
        QCOMPARE(list->objectName(), "sslTime2");
        QVERIFY(w.listOpen());
        // The list has 24 hours of 15-minute steps, 96 entries in all. Index 4 is 1:00 AM and
        // index 48 is noon, shown as "12:00 PM".
        QCOMPARE(list->count(), 96);
        QCOMPARE(list->itemText(0), "12:00 AM");
        QCOMPARE(list->itemText(4), "1:00 AM");
        QCOMPARE(list->itemText(47), "11:45 AM");
        QCOMPARE(list->itemText(48), "12:00 PM");
        QCOMPARE(list->itemText(95), "11:45 PM");
        // Esc closes the list and leaves the window open.
        QTest::keyClick(w.ssgAppointments2, Qt::Key_Escape);
        QVERIFY(!w.listOpen());
        QVERIFY(XwWindows::loaded(XwWindows::Window::frmAppointment));
        // Choosing a time writes it.
        w.Timer1_Timer();
        list = w.openList();
        QVERIFY(list);
        list->setCurrentIndex(list->findText("8:30 AM"));
        // Emitting activated stands in for the user picking the entry; the list then closes and
        // the choice is written.
        emit list->activated(list->currentIndex());
        QTRY_VERIFY(!w.listOpen());
        QVERIFY(stored().contains("5/13/2026 8:30 AM|1|Dentist|"));

        // The type list shows code and description.
        w.ssgAppointments2->setCurrentIndex(w.model()->index(0, AppointmentsModel::TypeColumn));
        w.Timer1_Timer();
        list = w.openList();
        QVERIFY(list);
        QCOMPARE(list->objectName(), "sslType2");
        QCOMPARE(list->model()->columnCount(), 2);
        QCOMPARE(list->model()->headerData(1, Qt::Horizontal).toString(), "Description");
        // The type list has a code column and a description column. Row 5 is type 5, described as
        // "Vacation".
        QCOMPARE(list->model()->index(5, 1).data().toString(), "Vacation");
        list->setCurrentIndex(5);
        emit list->activated(5);
        QTRY_VERIFY(!w.listOpen());
        QVERIFY(stored().contains("5/13/2026 8:30 AM|5|Dentist|"));

        // A cell without a list opens none.
        w.ssgAppointments2->setCurrentIndex(w.model()->index(0, AppointmentsModel::NotesColumn));
        w.Timer1_Timer();
        QVERIFY(!w.listOpen());

        // A list opened on the empty row and left with Esc stores nothing.
        const int before = stored().size();
        // A list is opened on the empty row's Time cell. After Esc the cursor leaves that row, and
        // the count shows that nothing was stored.
        w.ssgAppointments2->setCurrentIndex(w.model()->index(w.model()->storedCount(), AppointmentsModel::TimeColumn));
        w.Timer1_Timer();
        QVERIFY(w.openList());
        QTest::keyClick(w.ssgAppointments2, Qt::Key_Escape);
        w.ssgAppointments2->setCurrentIndex(w.model()->index(0, AppointmentsModel::NotesColumn));
        QCOMPARE(stored().size(), before);

        // Esc without an open list is EXIT.
        QTest::keyClick(w.ssgAppointments2, Qt::Key_Escape);
        qt::settle();
        QVERIFY(!XwWindows::loaded(XwWindows::Window::frmAppointment));
    }

    void birthdayCopy_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        // Rows as "m/d/yyyy|time|type|notes".
        QTest::newRow("next year's copies replace the old ones")
            << QDate(2026, 6, 1)
            << QStringList{"1/1/2026|12:00 AM|0|New year party", "12/31/2026|9:00 PM|0|Anniversary",
                           "7/4/2026|9:00 AM|2|Not a birthday", "3/3/2027|9:00 AM|0|Stale copy",
                           "3/3/2027|10:00 AM|2|Next year's meeting", "5/5/2025|9:00 AM|0|Last year"}
            << QStringList{"5/5/2025 9:00 AM|0|Last year|", "1/1/2026 12:00 AM|0|New year party|",
                           "7/4/2026 9:00 AM|2|Not a birthday|", "12/31/2026 9:00 PM|0|Anniversary|",
                           "1/1/2027 12:00 AM|0|New year party|", "3/3/2027 10:00 AM|2|Next year's meeting|",
                           "12/31/2027 9:00 PM|0|Anniversary|"};
        // There is no February 29 in 2025, so the copy lands on February 28.
        QTest::newRow("29 February lands on 28 February")
            << QDate(2024, 1, 10) << QStringList{"2/29/2024|8:00 AM|0|Leap birthday"}
            << QStringList{"2/29/2024 8:00 AM|0|Leap birthday|", "2/28/2025 8:00 AM|0|Leap birthday|"};
    }
    void birthdayCopy()
    {
        QFETCH(QDate, today);
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        m_f->today(today);
        for (const QString& row : before) {
            const QStringList f = row.split('|');
            cal::addAppointment(m_f->conn, QDate::fromString(f[0], "M/d/yyyy"), f[1], f[2].toInt(), f[3]);
        }
        frmAppointment& w = open(today);
        w.mnuBirthday->trigger();
        QCOMPARE(stored(), after);
        // Running the copy leaves the book in the All view.
        QVERIFY(w.allView());
        // Twice gives the same rows, not duplicates.
        w.CopyBirthdayData();
        QCOMPARE(stored(), after);
        QCOMPARE(messages().count(), 0);
    }

    void birthdayCopyIsAllOrNothing()
    {
        m_f->today(QDate(2026, 6, 1));
        cal::addAppointment(m_f->conn, QDate(2026, 2, 1), "9:00 AM", 0, "Copied fine");
        cal::addAppointment(m_f->conn, QDate(2026, 3, 1), "9:00 AM", 0, "Refused");
        cal::addAppointment(m_f->conn, QDate(2027, 4, 1), "9:00 AM", 0, "Old copy");
        // The copy of "Refused" cannot be inserted. The stored rows must then be unchanged: "Old
        // copy" is still there and no copy of "Copied fine" is added.
        refuseNotes(m_f->conn, "Refused");
        const QStringList before = stored();
        frmAppointment& w = open(QDate(2026, 6, 1));
        w.CopyBirthdayData();
        QCOMPARE(messages().texts(), QStringList({"Unable to copy Birthday/Anniversary records"}));
        QCOMPARE(stored(), before);
        QVERIFY(w.allView());
    }

    void deleteOlderThan_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<Answer>>("answers");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("gone");
        // Business type 2 with OK removes only the 5/12 meeting. The meeting dated on the selected
        // day stays, and so does the older type 1 row.
        QTest::newRow("business, OK") << 2 << QList<Answer>{Answer::Ok} << QStringList{"Delete Records"}
                                      << QStringList{"5/12/2026 9:00 AM|2|Old meeting|"};
        QTest::newRow("business, Cancel") << 2 << QList<Answer>{Answer::Cancel} << QStringList{"Delete Records"} << QStringList{};
        // Birthdays need two confirmations: "Confirm Delete" first, then "Delete Records". A
        // Cancel at either box deletes nothing.
        QTest::newRow("birthdays, OK twice") << 0 << QList<Answer>{Answer::Ok, Answer::Ok}
                                             << QStringList{"Confirm Delete", "Delete Records"}
                                             << QStringList{"1/2/2025 9:00 AM|0|Old birthday|"};
        QTest::newRow("birthdays, Cancel at first") << 0 << QList<Answer>{Answer::Cancel} << QStringList{"Confirm Delete"}
                                                    << QStringList{};
        QTest::newRow("birthdays, Cancel at second") << 0 << QList<Answer>{Answer::Ok, Answer::Cancel}
                                                     << QStringList{"Confirm Delete", "Delete Records"} << QStringList{};
    }
    void deleteOlderThan()
    {
        QFETCH(int, type);
        QFETCH(QList<Answer>, answers);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, gone);
        cal::addAppointment(m_f->conn, QDate(2026, 5, 12), "9:00 AM", 2, "Old meeting");
        cal::addAppointment(m_f->conn, QDate(2026, 5, 13), "9:00 AM", 2, "Meeting of the day");
        cal::addAppointment(m_f->conn, QDate(2026, 5, 1), "9:00 AM", 1, "Old dentist");
        cal::addAppointment(m_f->conn, QDate(2025, 1, 2), "9:00 AM", 0, "Old birthday");
        cal::addAppointment(m_f->conn, QDate(2026, 5, 13), "9:00 AM", 0, "Birthday of the day");
        QStringList expected = stored();
        for (const QString& row : gone)
            expected.removeOne(row);
        frmAppointment& w = open(QDate(2026, 5, 13));
        // The answers are queued in the order the boxes will ask.
        for (Answer a : answers)
            messages().answer(a);
        // mnuDelType is indexed by appointment type.
        w.mnuDelType[type]->trigger();
        QStringList shownTitles;
        for (const auto& box : messages().boxes())
            shownTitles << box.title;
        QCOMPARE(shownTitles, titles);
        if (type == 0) {
            QCOMPARE(messages().boxes()[0].text,
                     "Birthdays and Anniversaries reoccur each year.\r\n\r\nAre you sure you want to delete the old entries?");
            QCOMPARE(messages().boxes()[0].defaultButton, 1);
        }
        QCOMPARE(messages().boxes().last().buttons, platform::Buttons::OkCancel);
        QCOMPARE(stored(), expected);
    }

    void scheduler_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("interval");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("rows");
        // An empty message means the save must succeed and close the dialog.
        const QString ok;
        // An interval of 2 gives every second week, starting 5/4: 5/4, 5/18 and 6/1. The "83" in
        // the last field is how ScheduledMark reads back, as the seriesDeletion rows show. The
        // quotes in the description are stored as typed.
        QTest::newRow("every second week, three times")
            << "5/4/2026" << "9:00 AM" << "2" << "3" << "2 Business Appointment" << "Sales 'team' meeting" << ok
            << QStringList{"5/4/2026 9:00 AM|2|Sales 'team' meeting|83", "5/18/2026 9:00 AM|2|Sales 'team' meeting|83",
                           "6/1/2026 9:00 AM|2|Sales 'team' meeting|83"};
        // A quantity of 0 writes no rows and shows no message.
        QTest::newRow("no appointments") << "5/4/2026" << "9:00 AM" << "1" << "0" << "3 Miscellaneous" << "Nothing" << ok
                                         << QStringList{};
        QTest::newRow("no start") << "" << "9:00 AM" << "1" << "2" << "4 Training" << "Class"
                                  << "Date and Time information must be entered" << QStringList{};
        QTest::newRow("no time") << "5/4/2026" << "" << "1" << "2" << "4 Training" << "Class"
                                 << "Date and Time information must be entered" << QStringList{};
        QTest::newRow("no such day") << "2/30/2026" << "9:00 AM" << "1" << "2" << "4 Training" << "Class"
                                     << "An invalid date or time was entered" << QStringList{};
        QTest::newRow("no interval") << "5/4/2026" << "9:00 AM" << "" << "2" << "4 Training" << "Class"
                                     << "The interval and duration of the appointments must be entered" << QStringList{};
        QTest::newRow("no quantity") << "5/4/2026" << "9:00 AM" << "1" << "" << "4 Training" << "Class"
                                     << "The interval and duration of the appointments must be entered" << QStringList{};
        QTest::newRow("no type") << "5/4/2026" << "9:00 AM" << "1" << "2" << "" << "Class"
                                 << "The appointment type and a unique description must be entered" << QStringList{};
        // A description of blanks only counts as missing.
        QTest::newRow("no description") << "5/4/2026" << "9:00 AM" << "1" << "2" << "4 Training" << "  "
                                        << "The appointment type and a unique description must be entered" << QStringList{};
        // The checks run in order, and only the first failure is reported.
        QTest::newRow("every check fails: the first is told")
            << "" << "" << "" << "" << "" << "" << "Date and Time information must be entered" << QStringList{};
    }
    void scheduler()
    {
        QFETCH(QString, start);
        QFETCH(QString, time);
        QFETCH(QString, interval);
        QFETCH(QString, quantity);
        QFETCH(QString, type);
        QFETCH(QString, description);
        QFETCH(QString, message);
        QFETCH(QStringList, rows);
        frmAppointment& w = open(QDate(2026, 5, 13));
        bool stayedOpen = false;
        // The runner stands in for the dialog's modal run. It fills the boxes, presses Save, and
        // presses Exit if the dialog is still visible, which means the save was refused. It
        // returns the dialog's result.
        XwWindows::setModalRunner([&](QDialog& dialog) {
            auto& d = static_cast<frmApptSchd&>(dialog);
            d.show();
            // QCOMPARE returns from the function it is in on failure. It therefore sits in an
            // immediately called void lambda, because the runner itself must return a value.
            [&] {
                QCOMPARE(d.windowTitle(), " Weekly Appointment Scheduler");
                QCOMPARE(d.txtStart->text(), "5/13/2026");
                QCOMPARE(d.lblWeekday->text(), "Wednesday");
                // The interval list has 12 entries, and the time list has the same 96 quarter
                // hours as the book's list.
                QCOMPARE(d.cboInterval->count(), 12);
                QCOMPARE(d.cboApptType->itemText(0), "0 Birthday/Anniversary");
                QCOMPARE(d.cboTime->count(), 96);
            }();
            d.txtStart->setText(start);
            d.cboTime->setCurrentIndex(d.cboTime->findText(time));
            d.cboInterval->setCurrentIndex(d.cboInterval->findText(interval));
            d.txtQty->setText(quantity);
            d.cboApptType->setCurrentIndex(d.cboApptType->findText(type));
            d.txtDescription->setPlainText(description);
            d.cmdSave->click();
            stayedOpen = d.isVisible();
            if (stayedOpen)
                d.cmdExit->click();
            return d.result();
        });
        w.mnuScheduler->trigger();
        // The dialog stays open exactly when a message is expected.
        QCOMPARE(stayedOpen, !message.isEmpty());
        if (message.isEmpty()) {
            QCOMPARE(messages().count(), 0);
        } else {
            QCOMPARE(messages().texts(), QStringList({message}));
            QCOMPARE(messages().last().title, "Incomplete Entry");
            QCOMPARE(messages().last().icon, platform::Icon::Information);
        }
        QCOMPARE(stored(), rows);
        QVERIFY(w.allView());
        // After the modal run the scheduler is no longer loaded.
        QVERIFY(!XwWindows::loaded(XwWindows::Window::frmApptSchd));
    }

    void schedulerStartBox()
    {
        // The dialog is built directly, without the registry, and Form_Load is called by hand.
        frmApptSchd d;
        d.setSelectedDate(QDate(2026, 5, 4));
        d.Form_Load();
        QCOMPARE(d.lblWeekday->text(), "Monday");
        d.txtStart->setText("5/9/2026");
        // The lost-focus handler is called directly. It shows the weekday of the typed date:
        // 5/9/2026 is a Saturday.
        d.txtStart_LostFocus();
        QCOMPARE(d.lblWeekday->text(), "Saturday");
        // "5/9" has no year, so the handler refuses it with a message.
        d.txtStart->setText("5/9");
        d.txtStart_LostFocus();
        QCOMPARE(messages().texts(), QStringList({"You have not entered a valid date"}));
        // Only digits and "/" go into the start box, digits into the number box.
        d.txtStart->clear();
        // The letter and the "-" are dropped as they are typed, leaving "5/4/2026".
        QTest::keyClicks(d.txtStart, "5a/4-/2026");
        QCOMPARE(d.txtStart->text(), "5/4/2026");
        QTest::keyClicks(d.txtQty, "1x2");
        QCOMPARE(d.txtQty->text(), "12");
        // Esc leaves without saving.
        d.show();
        QTest::keyClick(&d, Qt::Key_Escape);
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QCOMPARE(stored(), QStringList());
    }

    // Esc backs out of the scheduler from any box, but in an open list it only closes the list; a
    // double click offers a screen print on the background only.
    void schedulerEscapeAndScreenPrint_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("leaves");
        QTest::newRow("window") << "" << true;
        QTest::newRow("number box") << "txtQty" << true;
        QTest::newRow("description") << "txtDescription" << true;
        QTest::newRow("open time list") << "cboTime" << false;
    }
    void schedulerEscapeAndScreenPrint()
    {
        QFETCH(QString, where);
        QFETCH(bool, leaves);
        // Screen printing is switched on, so a double click can ask about it.
        XwSettings::save(XwSettings::ScreenPrint, "enabled");
        frmApptSchd d;
        d.setSelectedDate(QDate(2026, 5, 4));
        d.Form_Load();
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));

        // The screen print question is answered No in advance, so nothing is printed.
        messages().answer(Answer::No);
        // A double click on a label does not ask. A double click near the dialog's bottom-right
        // corner, on its background, does.
        QTest::mouseDClick(d.findChild<QLabel*>(), Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(messages().count(), 0);
        QTest::mouseDClick(&d, Qt::LeftButton, {}, QPoint(d.width() - 2, d.height() - 2));
        QCOMPARE(messages().texts(), QStringList({"Do you want a 'screen print' of this display?"}));

        QWidget* target = where.isEmpty() ? static_cast<QWidget*>(&d) : d.findChild<QWidget*>(where);
        // For a combo box the popup is opened and Esc is sent to its view. This must close only
        // the list and leave the dialog open.
        if (auto* box = qobject_cast<QComboBox*>(target)) {
            box->showPopup();
            QTRY_VERIFY(box->view()->isVisible());
            target = box->view();
        }
        QTest::keyClick(target, Qt::Key_Escape);
        QCOMPARE(d.isVisible(), !leaves);
        if (!leaves)
            QTRY_VERIFY(!d.cboTime->view()->isVisible());
        QCOMPARE(stored(), QStringList());
    }

    void schedulerFailureKeepsWrittenRows()
    {
        // Both appointments of the series carry the refused description, so the first insert
        // fails.
        refuseNotes(m_f->conn, "Refused");
        frmApptSchd d;
        d.setSelectedDate(QDate(2026, 5, 4));
        d.Form_Load();
        d.show();
        d.cboTime->setCurrentIndex(0);
        d.cboInterval->setCurrentIndex(0);
        d.txtQty->setText("2");
        d.cboApptType->setCurrentIndex(1);
        d.txtDescription->setPlainText("Refused");
        d.cmdSave->click();
        // The failure is reported, and the dialog stays open for another try.
        QCOMPARE(messages().texts(), QStringList({"Unable to save scheduled appointments"}));
        QVERIFY(d.isVisible());
    }

    void seriesDeletion()
    {
        const QString series = "Sales 'team' meeting";
        for (const QDate& day : {QDate(2026, 5, 4), QDate(2026, 5, 18), QDate(2026, 6, 1)})
            cal::addAppointment(m_f->conn, day, "9:00 AM", 2, series, db::appointments::ScheduledMark);
        cal::addAppointment(m_f->conn, QDate(2026, 6, 8), "9:00 AM", 2, series); // typed in, not scheduled
        for (const QDate& day : {QDate(2026, 5, 5), QDate(2026, 5, 19)})
            cal::addAppointment(m_f->conn, day, "4:00 PM", 4, "Safety class", db::appointments::ScheduledMark);
        frmAppointment& w = open(QDate(2026, 5, 18));
        w.mnuDelSched->trigger();
        // The series panel replaces the grid. Exit and the frame menus are disabled while it is
        // up, and the help context changes with it.
        QVERIFY(w.picSchedDelete->isVisible());
        QVERIFY(!w.ssgAppointments2->isVisible());
        QVERIFY(!w.cmdExit->isEnabled());
        for (QMenu* m : w.frameMenus())
            QVERIFY(!m->menuAction()->isEnabled());
        QCOMPARE(w.helpContext(), 4400);
        // There are two scheduled descriptions, the sales series and Safety class, so the list has
        // two entries. Both delete buttons stay disabled until one is chosen.
        QCOMPARE(w.lstAppt->count(), 2);
        QVERIFY(!w.cmdDelAll->isEnabled());
        QVERIFY(!w.cmdDelNew->isEnabled());
        // Esc does not leave while the panel is up.
        QTest::keyClick(w.lstAppt, Qt::Key_Escape);
        QVERIFY(XwWindows::loaded(XwWindows::Window::frmAppointment));

        w.lstAppt->setCurrentRow(w.lstAppt->row(w.lstAppt->findItems(series, Qt::MatchExactly).first()));
        QVERIFY(w.cmdDelAll->isEnabled());
        // From 5/18, Delete New removes only the series' 6/1 row. The earlier marked rows and the
        // unmarked 6/8 row stay, and the list drops to one entry.
        w.cmdDelNew->click();
        QCOMPARE(stored(), QStringList({"5/4/2026 9:00 AM|2|" + series + "|83", "5/5/2026 4:00 PM|4|Safety class|83",
                                        "5/18/2026 9:00 AM|2|" + series + "|83", "5/19/2026 4:00 PM|4|Safety class|83",
                                        "6/8/2026 9:00 AM|2|" + series + "|"}));
        QCOMPARE(w.lstAppt->count(), 1);
        QVERIFY(!w.cmdDelAll->isEnabled());

        w.lstAppt->setCurrentRow(0);
        // Delete All removes every marked Safety class row, including the 5/5 row dated before the
        // selected day.
        w.cmdDelAll->click();
        QCOMPARE(stored(), QStringList({"5/4/2026 9:00 AM|2|" + series + "|83", "5/18/2026 9:00 AM|2|" + series + "|83",
                                        "6/8/2026 9:00 AM|2|" + series + "|"}));
        QCOMPARE(w.lstAppt->count(), 0);

        // Cancel brings back the grid, Exit, the menus and the book's help context. The book is
        // left in the All view.
        w.cmdCancel->click();
        QVERIFY(!w.picSchedDelete->isVisible());
        QVERIFY(w.ssgAppointments2->isVisible());
        QVERIFY(w.cmdExit->isEnabled());
        QVERIFY(w.mnuMaintenance->menuAction()->isEnabled());
        QCOMPARE(w.helpContext(), 4380);
        QVERIFY(w.allView());
        QCOMPARE(messages().count(), 0);
    }
};

XW_TEST_MAIN(tst_frmAppointment, true)
#include "tst_frmAppointment.moc"
