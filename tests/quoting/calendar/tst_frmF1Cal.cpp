// The proposal calendar: months drawn from the clock's day, the markers of proposals and
// appointments, the day lists and the ways out of the window.
#include "CalendarFixture.h"

#include "frmAppointment.h"
#include "frmF1Cal.h"
#include "platform/SheetView.h"

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

using Cell = QPair<int, int>;

// Tests of the calendar window. Each test starts from a fresh cal::Fixture, so the clock's day and
// the database rows set in one test never reach the next.
class tst_frmF1Cal : public QObject
{
    Q_OBJECT

    std::unique_ptr<cal::Fixture> m_f;

    // Opens the calendar on the given day. mode 0 is already selected by setOpenStatus(true),
    // which shows open proposals only, so it is not clicked. Other modes click their radio button
    // after the window is shown: 1 also lists proposals that are not open, and 2 switches to
    // personal appointments.
    frmF1Cal& open(const QDate& today, int mode = 0)
    {
        // The fixture's clock is set before the window loads, because the month and the selected
        // cell are built from that day.
        m_f->today(today);
        auto* w = qobject_cast<frmF1Cal*>(XwWindows::load(XwWindows::Window::frmF1Cal));
        // OpenStatus is set before show. As startWindowChoosesOpenProposals checks, true checks
        // optCalendar[0] and false checks optCalendar[1].
        w->setOpenStatus(true);
        XwWindows::show(XwWindows::Window::frmF1Cal);
        if (mode != 0) {
            w->optCalendar[mode]->click();
        }
        return *w;
    }

    // Sheet rows 1..6 are the weeks and columns 1..7 run Sunday to Saturday, as monthLayout
    // confirms through the headings. The cell text is empty where no day stands.
    static QString cell(const frmF1Cal& w, int row, int col) { return w.vaSpread1->sheet().text(row, col); }
    // Keeps only the first tab-separated field of each line, trimmed. The first line is always the
    // heading ("Quote #" or "Time"), so an empty result means not even the heading was written.
    static QStringList listed(const frmF1Cal& w)
    {
        QStringList lines;
        for (int i = 0; i < w.lstFollowUps->count(); ++i)
            lines << w.lstFollowUps->item(i)->text().split('\t').first().trimmed();
        return lines;
    }
    // Moving the active cell stands for a click on a day. The tests rely on it to refresh the day
    // list and the selection.
    static void click(frmF1Cal& w, int row, int col) { w.vaSpread1->setActiveCell(row, col); }

private slots:
    void init() { m_f = std::make_unique<cal::Fixture>(); }
    // Fails any test that left a canned message-box answer unused or that showed a message nobody
    // expected.
    void cleanup()
    {
        QCOMPARE(m_f->fakes.messages.unusedAnswers(), 0);
        QCOMPARE(m_f->fakes.messages.texts(), QStringList());
        m_f.reset();
    }

    // Worked example: August 2026 starts on a Saturday, so the 1st sits at (1, 7), which is cell
    // index 6. The 31st is at index 6 + 30 = 36, which is row 36 / 7 + 1 = 6 and column 36 % 7 + 1
    // = 2, giving (6, 2). The rows for 2100 and 2000 check the century rule: 2100 has 28 days in
    // February and 2000 has 29.
    void monthLayout_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<Cell>("firstCell");
        QTest::addColumn<int>("lastDay");
        QTest::addColumn<Cell>("lastCell");
        QTest::newRow("starts on Saturday, 31 days") << QDate(2026, 8, 12) << "August  -  2026" << Cell(1, 7) << 31 << Cell(6, 2);
        QTest::newRow("February of a leap year") << QDate(2024, 2, 3) << "February  -  2024" << Cell(1, 5) << 29 << Cell(5, 5);
        QTest::newRow("February of a common year") << QDate(2023, 2, 3) << "February  -  2023" << Cell(1, 4) << 28 << Cell(5, 3);
        QTest::newRow("February 2100: divisible by 4, no leap year") << QDate(2100, 2, 3) << "February  -  2100" << Cell(1, 2) << 28 << Cell(5, 1);
        QTest::newRow("February 2000: a leap year") << QDate(2000, 2, 3) << "February  -  2000" << Cell(1, 3) << 29 << Cell(5, 3);
        QTest::newRow("starts on Sunday") << QDate(2026, 3, 9) << "March  -  2026" << Cell(1, 1) << 31 << Cell(5, 3);
    }
    void monthLayout()
    {
        QFETCH(QDate, today);
        QFETCH(QString, caption);
        QFETCH(Cell, firstCell);
        QFETCH(int, lastDay);
        QFETCH(Cell, lastCell);
        frmF1Cal& w = open(today);
        QCOMPARE(w.cmdMonth->text(), caption);
        QCOMPARE(cell(w, firstCell.first, firstCell.second), "1");
        QCOMPARE(cell(w, lastCell.first, lastCell.second), QString::number(lastDay));
        // Every day once, in order, and nothing else in the grid.
        QStringList days;
        // The full 6 x 7 scan makes sure the padding cells before the 1st and after the last day
        // stay blank, and that no day is repeated or skipped.
        for (int r = 1; r <= 6; ++r)
            for (int c = 1; c <= 7; ++c)
                if (!cell(w, r, c).isEmpty())
                    days << cell(w, r, c);
        QStringList expected;
        for (int d = 1; d <= lastDay; ++d)
            expected << QString::number(d);
        QCOMPARE(days, expected);
        // Today's cell is the selected one.
        QCOMPARE(cell(w, w.selectedRow(), w.selectedCol()), QString::number(today.day()));
        QCOMPARE(w.vaSpread1->sheet().heading(1), "Sun");
        QCOMPARE(w.vaSpread1->sheet().heading(7), "Sat");
    }

    // The first two rows cross a year boundary in each direction. December 2025 starts on a Monday
    // (column 2) and January 2027 on a Friday (column 6).
    void navigation_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<Cell>("firstCell");
        QTest::newRow("January back to December") << QDate(2026, 1, 15) << false << "December  -  2025" << Cell(1, 2);
        QTest::newRow("December on to January") << QDate(2026, 12, 10) << true << "January  -  2027" << Cell(1, 6);
        QTest::newRow("within a year") << QDate(2026, 3, 10) << true << "April  -  2026" << Cell(1, 4);
    }
    void navigation()
    {
        QFETCH(QDate, today);
        QFETCH(bool, forward);
        QFETCH(QString, caption);
        QFETCH(Cell, firstCell);
        frmF1Cal& w = open(today);
        (forward ? w.cmdNext : w.cmdPrev)->click();
        QCOMPARE(w.cmdMonth->text(), caption);
        QCOMPARE(cell(w, firstCell.first, firstCell.second), "1");
        // The displayed day stays: the same day number is selected in the new month.
        QCOMPARE(cell(w, w.selectedRow(), w.selectedCol()), QString::number(today.day()));
        // Back to today's month.
        w.cmdMonth->click();
        // cmdMonth jumps back to today's month. displayedMonth().first() is the 1st of the month
        // on show.
        QCOMPARE(w.displayedMonth().first(), QDate(today.year(), today.month(), 1));
    }

    // March 31 has no counterpart in April, so the selection keeps the cell rather than the day
    // number. April 2026 starts on a Wednesday (index 3), and the 28th lands at index 30, which is
    // row 5, column 3. The day list then shows that day's proposal.
    void dayMissingInNextMonthKeepsTheCell()
    {
        // 31 March 2026 stands in row 5, column 3; in April that cell holds the 28th.
        cal::addProposal(m_f->conn, "Q-428", QDateTime(QDate(2026, 4, 28), QTime(0, 0)), 1);
        frmF1Cal& w = open(QDate(2026, 3, 31));
        QCOMPARE(Cell(w.selectedRow(), w.selectedCol()), Cell(5, 3));
        w.cmdNext->click();
        QCOMPARE(Cell(w.selectedRow(), w.selectedCol()), Cell(5, 3));
        QCOMPARE(listed(w), QStringList({"Quote #", "Q-428"}));
    }

    // The fifth argument of 2 makes Q-CLOSED a proposal that open-only mode leaves out. Q-NEXT at
    // midnight on 1 June falls outside May, while Q-LAST at 23:59:59 on 31 May is still inside it.
    void proposalMarkersByMode()
    {
        const QDate may(2026, 5, 1);
        cal::addProposal(m_f->conn, "Q-CLOSED", QDateTime(QDate(2026, 5, 6), QTime(0, 0)), 0, 2);
        cal::addProposal(m_f->conn, "Q-NEXT", QDateTime(QDate(2026, 6, 1), QTime(0, 0)), 1);
        cal::addProposal(m_f->conn, "Q-LAST", QDateTime(QDate(2026, 5, 31), QTime(23, 59, 59)), 4);
        frmF1Cal& w = open(may);
        QCOMPARE(w.windowTitle(), " Proposal Calendar ");
        QVERIFY(w.optCalendar[0]->isChecked());
        // Open only: the closed proposal is neither marked nor listed; the next month's 1st at
        // midnight is not in May.
        QCOMPARE(w.markers().size(), 1);
        QCOMPARE(w.markers()[0].day, QDate(2026, 5, 31));
        // With a single proposal of type 4 in open-only May, the one marker is yellow.
        QCOMPARE(w.markers()[0].colour, QColor(Qt::yellow));
        click(w, 2, 4); // 6 May
        QCOMPARE(listed(w), QStringList());

        // Mode 1 clears openStatus. Both the closed proposal on the 6th and Q-LAST on the 31st are
        // then marked, and the 6th's marker comes first.
        w.optCalendar[1]->click();
        QVERIFY(!w.openStatus());
        QCOMPARE(w.markers().size(), 2);
        QCOMPARE(w.markers()[0].day, QDate(2026, 5, 6));
        QCOMPARE(Cell(w.markers()[0].row, w.markers()[0].col), Cell(2, 4));
        click(w, 2, 4);
        QCOMPARE(listed(w), QStringList({"Quote #", "Q-CLOSED"}));
    }

    // The types are written in the order 3, 0, 9, but the first three markers come out blue, green
    // and cyan. Type 0 is blue (see the null-type row), so a day's markers follow the type and not
    // the order of insertion. The offsets are compared as the code gives them.
    void markerPlacesAndColours()
    {
        const QDate day(2026, 5, 13);
        for (int type : {3, 0, 9})
            cal::addProposal(m_f->conn, QString("Q-%1").arg(type), QDateTime(day, QTime(10, 0)), type);
        // The same type twice on a day gives one marker.
        cal::addProposal(m_f->conn, "Q-0b", QDateTime(day, QTime(15, 0)), 0);
        // A type that is no number is drawn as type 0.
        cal::addProposal(m_f->conn, "Q-null", QDateTime(QDate(2026, 5, 14), QTime(0, 0)), QVariant());
        frmF1Cal& w = open(day);
        // Four markers: types 0, 3 and 9 on the 13th, with the two type-0 rows merged into one,
        // plus the null-typed proposal on the 14th.
        QCOMPARE(w.markers().size(), 4);
        const QList<QPoint> offsets = {{690, 285}, {510, 285}, {690, 465}};
        const QList<QColor> colours = {Qt::blue, Qt::green, Qt::cyan};
        for (int i = 0; i < 3; ++i) {
            const frmF1Cal::Marker& m = w.markers()[i];
            QCOMPARE(m.day, day);
            QCOMPARE(Cell(m.row, m.col), Cell(3, 4));
            QCOMPARE(m.offset, offsets[i]);
            QCOMPARE(m.colour, colours[i]);
            QVERIFY(m.box->isVisible());
            // Reading a painted pixel checks that the box is really drawn in its colour, not only
            // that its colour field is set.
            QVERIFY(m.box->grab().toImage().pixelColor(1, 1) == colours[i]);
        }
        QCOMPARE(w.markers()[3].colour, QColor(Qt::blue));
        // The boxes sit inside their day's cell.
        const auto cellRect = [&w] { return w.vaSpread1->visualRect(w.vaSpread1->model()->index(2, 3)); };
        QTRY_VERIFY(cellRect().contains(w.markers()[0].box->geometry().center()));
        // Redrawing replaces the boxes rather than adding to them.
        w.RefreshCalendarDisplay();
        QCOMPARE(w.markers().size(), 4);
        // Counting the "picMarker" frames on the viewport catches old boxes that were left behind
        // after a redraw.
        QCOMPARE(w.vaSpread1->viewport()->findChildren<QFrame*>("picMarker").size(), 4);
    }

    // Four appointments fall on the 13th with types 2, 1, 2 and 5, which gives three markers:
    // magenta for 1, red for 2 and cyan for 5. The proposal of type 3 on the same day is not
    // marked in this mode, and the June appointment lies outside the month.
    void appointmentsMode()
    {
        const QDate day(2026, 5, 13);
        cal::addAppointment(m_f->conn, day, "10:00 AM", 2, "Budget review");
        cal::addAppointment(m_f->conn, day, "9:00 AM", 1, "Dentist");
        cal::addAppointment(m_f->conn, day, "12:30 PM", 2, "Lunch with buyer");
        cal::addAppointment(m_f->conn, day, "12:00 AM", 5, "Vacation starts");
        cal::addAppointment(m_f->conn, QDate(2026, 6, 1), "9:00 AM", 4, "June training");
        cal::addProposal(m_f->conn, "Q-1", QDateTime(day, QTime(0, 0)), 3);
        frmF1Cal& w = open(day, 2);
        QCOMPARE(w.windowTitle(), " Personal Appointments ");
        QVERIFY(w.fraUser->isVisible());
        QVERIFY(!w.fraProposal->isVisible());
        QVERIFY(w.cmdAppointment->isVisible());
        QVERIFY(!w.cmdSelect->isVisible());
        QCOMPARE(w.markers().size(), 3); // types 1, 2 and 5 of the 13th
        QCOMPARE(w.markers()[0].colour, QColor(Qt::magenta));
        QCOMPARE(w.markers()[1].colour, QColor(Qt::red));
        QCOMPARE(w.markers()[2].colour, QColor(Qt::cyan));
        // By the time of day, not by the text.
        QCOMPARE(listed(w), QStringList({"Time", "12:00 AM", "9:00 AM", "10:00 AM", "12:30 PM"}));
        QVERIFY(w.lstFollowUps->item(2)->text().contains("Dentist"));

        // Back to proposals: the mode buttons keep the open-only choice.
        w.optCalendar[0]->click();
        QCOMPARE(w.windowTitle(), " Proposal Calendar ");
        QCOMPARE(listed(w), QStringList({"Quote #", "Q-1"}));
    }

    void proposalDayListAndSelect()
    {
        const QDate day(2026, 5, 13);
        cal::addTruck(m_f->conn, "SN-77", "FG25");
        cal::addProposal(m_f->conn, "Q-2", QDateTime(day, QTime(14, 0)), 0, 0, "Acme Storage", "SN-77");
        cal::addProposal(m_f->conn, "Q-1", QDateTime(day, QTime(0, 0)), 1, 0, "Best Foods", "NO-SUCH");
        cal::addProposal(m_f->conn, "Q-3", QDateTime(day.addDays(1), QTime(0, 0)), 1);
        // While standIns lives, loading frmQuoteSel yields a qt::StandIn. The test reads
        // requestedQuote from it instead of opening the recall window.
        qt::StandIns standIns;
        standIns.add(XwWindows::Window::frmQuoteSel);
        frmF1Cal& w = open(day);
        QCOMPARE(listed(w), QStringList({"Quote #", "Q-1", "Q-2"}));
        QCOMPARE(w.lstFollowUps->item(0)->text(), frmF1Cal::proposalHeading());
        // A proposal without a truck of that serial number is listed all the same.
        QStringList fields = w.lstFollowUps->item(1)->text().split('\t', Qt::SkipEmptyParts);
        QCOMPARE(fields.size(), 2);
        QCOMPARE(fields[1].trimmed(), "Best Foods");
        fields = w.lstFollowUps->item(2)->text().split('\t', Qt::SkipEmptyParts);
        QCOMPARE(fields.size(), 4);
        QCOMPARE(fields[2].trimmed(), "FG25");
        QCOMPARE(fields[3].trimmed(), "SN-77");

        // The heading line is no proposal.
        QVERIFY(!w.cmdSelect->isEnabled());
        w.lstFollowUps->setCurrentRow(0);
        QVERIFY(!w.cmdSelect->isEnabled());
        w.lstFollowUps->setCurrentRow(2);
        QVERIFY(w.cmdSelect->isEnabled());
        // Clearing the log first makes sure it holds only the windows shown by this click.
        XwWindows::clearShownLog();
        w.cmdSelect->click();
        QCOMPARE(XwWindows::shownLog(), QStringList({"frmQuoteSel"}));
        QCOMPARE(qobject_cast<qt::StandIn*>(XwWindows::loaded(XwWindows::Window::frmQuoteSel))->requestedQuote, "Q-2");
        QVERIFY(!w.cmdSelect->isEnabled());

        // The next day's list replaces it.
        click(w, 3, 5);
        QCOMPARE(listed(w), QStringList({"Quote #", "Q-3"}));
        // A blank cell lists nothing.
        click(w, 1, 1);
        QCOMPARE(listed(w), QStringList());
    }

    // At the keyboard alone: the arrows choose the day, Tab leaves the month for the day list, the
    // arrows choose the proposal there, and Tab and Space open it in the recall window; Shift+Tab
    // goes back into the month.
    void proposalOpenedByKeyboard()
    {
        const QDate day(2026, 5, 13);
        cal::addProposal(m_f->conn, "Q-1", QDateTime(day.addDays(1), QTime(9, 0)), 1, 0, "Best Foods");
        qt::StandIns standIns;
        standIns.add(XwWindows::Window::frmQuoteSel);
        frmF1Cal& w = open(day);
        // The window must be active before Form_Activate can give the grid the keyboard focus.
        w.window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.window()));
        w.Form_Activate();
        QVERIFY(w.vaSpread1->hasFocus());
        // Right moves from the 13th to the 14th, and the list refreshes with Q-1 without any
        // click.
        QTest::keyClick(w.vaSpread1, Qt::Key_Right);
        QCOMPARE(listed(w), QStringList({"Quote #", "Q-1"}));
        QStringList walk;
        // Tab is pressed at most six times, and each stop is recorded so a failure shows the path
        // the focus took.
        for (int i = 0; i < 6 && QApplication::focusWidget() != w.lstFollowUps; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walk << QApplication::focusWidget()->objectName();
        }
        QVERIFY2(QApplication::focusWidget() == w.lstFollowUps, qPrintable(walk.join(" > ")));
        // The first Down makes the heading line current and the second reaches Q-1, so only then
        // is cmdSelect enabled.
        QTest::keyClick(w.lstFollowUps, Qt::Key_Down);
        QTest::keyClick(w.lstFollowUps, Qt::Key_Down);
        QVERIFY(w.cmdSelect->isEnabled());
        QTest::keyClick(w.lstFollowUps, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.cmdSelect);
        XwWindows::clearShownLog();
        QTest::keyClick(w.cmdSelect, Qt::Key_Space);
        QCOMPARE(XwWindows::shownLog(), QStringList({"frmQuoteSel"}));
        QCOMPARE(qobject_cast<qt::StandIn*>(XwWindows::loaded(XwWindows::Window::frmQuoteSel))->requestedQuote, "Q-1");

        // The calendar is shown again after the recall window took over. Shift+Tab must move the
        // focus to another widget inside the calendar, and the active cell stays on the 14th.
        XwWindows::show(XwWindows::Window::frmF1Cal);
        w.vaSpread1->setFocus();
        QTest::keyClick(w.vaSpread1, Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(QApplication::focusWidget() != w.vaSpread1);
        QVERIFY(w.isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(cell(w, w.vaSpread1->activeRow(), w.vaSpread1->activeCol()), "14");
    }

    void headingRowListsNothing()
    {
        const QDate day(2026, 5, 13);
        cal::addProposal(m_f->conn, "Q-1", QDateTime(day, QTime(0, 0)), 1);
        frmF1Cal& w = open(day);
        QCOMPARE(listed(w), QStringList({"Quote #", "Q-1"}));
        // A click on a column heading moves the grid's active cell to (1, 1), yet the selected day
        // stays on the 13th at (3, 4): index 4 + 12 = 16, which is row 3, column 4.
        emit w.vaSpread1->horizontalHeader()->sectionClicked(3);
        QCOMPARE(w.vaSpread1->activeRow(), 1);
        QCOMPARE(w.vaSpread1->activeCol(), 1);
        QCOMPARE(Cell(w.selectedRow(), w.selectedCol()), Cell(3, 4));
    }

    // Unlike open(), this goes through the F1CalLink interface with OpenStatus false. Showing the
    // window then checks option 1, and the closed proposal is listed.
    void startWindowChoosesOpenProposals()
    {
        // The start window loads the calendar, sets OpenStatus and shows it.
        cal::addProposal(m_f->conn, "Q-CLOSED", QDateTime(QDate(2026, 5, 6), QTime(0, 0)), 0, 2);
        m_f->today(QDate(2026, 5, 6));
        XwWindows::loadAs<F1CalLink>(XwWindows::Window::frmF1Cal)->setOpenStatus(false);
        auto* w = qobject_cast<frmF1Cal*>(XwWindows::loaded(XwWindows::Window::frmF1Cal));
        XwWindows::show(XwWindows::Window::frmF1Cal);
        QVERIFY(w->optCalendar[1]->isChecked());
        QCOMPARE(listed(*w), QStringList({"Quote #", "Q-CLOSED"}));
        // Setting OpenStatus on a window already shown switches to option 0 and redraws at once:
        // the list and the markers become empty.
        w->setOpenStatus(true);
        QVERIFY(w->optCalendar[0]->isChecked());
        QCOMPARE(listed(*w), QStringList());
        QCOMPARE(w->markers().size(), 0);
    }

    void appointmentBookOpensOnTheChosenDay()
    {
        frmF1Cal& w = open(QDate(2026, 5, 13), 2);
        // 18 May is index 4 + 17 = 21, which is row 4, column 1 + 1 = 2.
        click(w, 4, 2); // 18 May
        w.cmdAppointment->click();
        auto* book = qobject_cast<frmAppointment*>(XwWindows::loaded(XwWindows::Window::frmAppointment));
        QVERIFY(book);
        QVERIFY(book->isVisible());
        QCOMPARE(book->SelectedDate(), QDate(2026, 5, 18));
        // The book's label writes the date as month/day/year without leading zeros.
        QCOMPARE(book->lblDate->text(), "5/18/2026");

        // An appointment typed into the book shows on the calendar when the book closes.
        QAbstractItemModel* grid = book->ssgAppointments2->model();
        QVERIFY(grid->setData(grid->index(0, 1), "10:00 AM"));
        QVERIFY(grid->setData(grid->index(0, 3), "Fleet walk-through"));
        QCOMPARE(w.markers().size(), 0);
        book->cmdExit->click();
        // settle lets the book's close finish, so that it is unloaded and the calendar has redrawn
        // before the checks below.
        qt::settle();
        QVERIFY(!XwWindows::loaded(XwWindows::Window::frmAppointment));
        QCOMPARE(w.markers().size(), 1);
        QCOMPARE(w.markers()[0].day, QDate(2026, 5, 18));
        click(w, 4, 2);
        QCOMPARE(listed(w), QStringList({"Time", "10:00 AM"}));
        QVERIFY(w.lstFollowUps->item(1)->text().contains("Fleet walk-through"));
    }

    // A blank cell has no day of its own, so the book opens on the day the calendar shows, here
    // the opening day.
    void blankCellOpensTheBookOnTheDisplayedDay()
    {
        frmF1Cal& w = open(QDate(2026, 5, 13), 2);
        click(w, 1, 1); // before the 1st
        w.cmdAppointment->click();
        auto* book = qobject_cast<frmAppointment*>(XwWindows::loaded(XwWindows::Window::frmAppointment));
        QCOMPARE(book->SelectedDate(), QDate(2026, 5, 13));
    }

    void escapeClosesTheWindow()
    {
        frmF1Cal& w = open(QDate(2026, 5, 13));
        // Escape pressed anywhere in the window, here in the day list, unloads the calendar and
        // does not merely hide it.
        QTest::keyClick(w.lstFollowUps, Qt::Key_Escape);
        qt::settle();
        QVERIFY(!XwWindows::loaded(XwWindows::Window::frmF1Cal));
    }
};

XW_TEST_MAIN(tst_frmF1Cal, true)
#include "tst_frmF1Cal.moc"
