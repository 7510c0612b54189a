// The OEM price lookup: the age test, the search (maker's zeros, key comparisons), and copying the
// part into a job window's grid through the hand-off.
#include "../RolloverTyping.h"
#include "LookupFixture.h"

#include "fakes/ScopedFakes.h"
#include "frmOEMparts.h"
#include "db/PriceOEMTable.h"
#include "db/TempDataTable.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using platform::Answer;
namespace p = db::priceoem;

namespace {
// priceDataAge puts the price date 90 and 91 days before this day.
const QDate kToday(2004, 3, 15); // the fake clock's day
}

class tst_frmOEMparts : public QObject
{
    Q_OBJECT

    std::unique_ptr<lf::Database> m_db;
    std::unique_ptr<fakes::ScopedFakes> m_fakes;

    // Empties TempData, then inserts one "U.S." row if the date is valid. An invalid QVariant
    // leaves the table empty, which priceDataAge expects to stop the window opening.
    void setPriceDate(const QVariant& date)
    {
        db::exec(m_db->conn(), db::sqlText(m_db->conn(), "DELETE FROM {TempData}"));
        if (date.isValid())
            m_db->insert(db::tempdata::table, {db::tempdata::Version, db::tempdata::Date}, {{"U.S.", date}});
    }

    // lf::show returns null when the window refuses to open. The maker list that opens with the
    // window is closed here, so tests start without it.
    frmOEMparts* open()
    {
        auto* w = lf::show<frmOEMparts>(XwWindows::Window::frmOEMparts);
        if (w)
            w->cboMfr->hidePopup();
        return w;
    }

    // Maker and part typed, then the search (the description box entered).
    void search(frmOEMparts* w, const QString& maker, const QString& part)
    {
        w->cboMfr->setEditText(maker);
        w->txtPartNum->setText(part);
        // Calls the search directly, without the focus event on the description box.
        w->Search4Part();
    }

private slots:
    void initTestCase() { LookupWindows::registerWindows(); }

    void init()
    {
        Xwdeclr::reset();
        // With a mark-up of 1.25 and a price factor of 1: 10.00 shows as 12.50, 5.00 as 6.25,
        // 20.00 as 25.00 and 98.00 as 122.50.
        Xwdeclr::MarkUpFactor = 1.25;
        Xwdeclr::PriceFactor = 1;
        m_db = std::make_unique<lf::Database>();
        m_fakes = std::make_unique<fakes::ScopedFakes>();
        // A date 10 days back falls within 90 days, so open() gives no age warning by default.
        setPriceDate(QDateTime(kToday.addDays(-10), QTime(0, 0)));
        // TVN has "0012345" and "12345" for the padding question. OSL has "SEAL-9" stored with
        // trailing blanks, next to "SEAL-9 X" and "SEAL-90", which must not match it. BRK's X1 has
        // a null price. Seven zeros exist only for OSL.
        m_db->insert(p::table, {p::Mfr, p::PartNo, p::Price, p::Description},
                     {{"TVN", "0012345", 10.0, "Brake shoe"},
                      {"TVN", "12345", 5.0, "Short number"},
                      {"OSL", "SEAL-9   ", 20.0, "Seal kit"},
                      {"OSL", "SEAL-9 X", 99.0, "Other seal"},
                      {"OSL", "SEAL-90", 98.0, "Bigger seal"},
                      {"BRK", "X1", QVariant(QMetaType::fromType<double>()), "No price yet"},
                      {"OSL", "0000000", 1.0, "Seven zeros"}});
    }

    void cleanup()
    {
        lf::closeAll();
        m_fakes.reset();
        m_db.reset();
    }

    // TVN has two rows and OSL four, yet each maker appears once, in sorted order.
    void makersListedOnce()
    {
        frmOEMparts* w = open();
        QVERIFY(w);
        QStringList makers;
        for (int i = 0; i < w->cboMfr->count(); ++i)
            makers << w->cboMfr->itemText(i);
        QCOMPARE(makers, QStringList({"BRK", "OSL", "TVN"}));
        // Copy stays disabled until a search finds a part.
        QVERIFY(!w->cmdCopy->isEnabled());
        QCOMPARE(m_fakes->messages.count(), 0);
    }

    void priceDataAge_data()
    {
        QTest::addColumn<QVariant>("date");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("opens");
        const QString old = "OEM price database is out of date\n\nParts prices may be subject to change";
        // 90 days back, even at 23:00, opens silently. 91 days back at midnight opens with the
        // warning.
        QTest::newRow("90 days") << QVariant(QDateTime(kToday.addDays(-90), QTime(23, 0))) << QString() << true;
        QTest::newRow("91 days") << QVariant(QDateTime(kToday.addDays(-91), QTime(0, 0))) << old << true;
        // With no date row, the window shows this message and does not open.
        QTest::newRow("no date record") << QVariant() << "Pricing database has been altered\nRe-load PriceOEM table" << false;
    }
    void priceDataAge()
    {
        QFETCH(QVariant, date);
        QFETCH(QString, message);
        QFETCH(bool, opens);
        setPriceDate(date);
        frmOEMparts* w = open();
        QCOMPARE(w != nullptr, opens);
        QCOMPARE(XwWindows::loaded(XwWindows::Window::frmOEMparts) != nullptr, opens);
        QCOMPARE(m_fakes->messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    }

    // With the table dropped, the window does not open and shows no message.
    void missingTableClosesSilently()
    {
        db::exec(m_db->conn(), db::sqlText(m_db->conn(), "DROP TABLE {PriceOEM}"));
        QVERIFY(!open());
        QCOMPARE(m_fakes->messages.count(), 0);
    }

    void search_data()
    {
        QTest::addColumn<QString>("maker");
        QTest::addColumn<QString>("typed");
        // answers are queued for the Yes/No padding question. partBox is the part box text after
        // the search. price is grid column 3.
        QTest::addColumn<QList<Answer>>("answers");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("partBox");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("price");
        // The question ends with a blank and then the padded number.
        const QString ask = "Search for 7 digit number ";
        const QString none = "Part not located in database";
        // The TVN number "12345" is padded with leading zeros to "0012345". Yes searches that
        // number and finds Brake shoe at 10.00 × 1.25 = 12.50.
        QTest::newRow("maker's short number padded on Yes")
            << "TVN" << "12345" << QList<Answer>{Answer::Yes} << QStringList{ask + "0012345"} << "0012345" << "Brake shoe" << "12.50";
        // No searches the number as typed and finds Short number at 5.00 × 1.25 = 6.25.
        QTest::newRow("maker's short number as typed on No")
            << "TVN" << "12345" << QList<Answer>{Answer::No} << QStringList{ask + "0012345"} << "12345" << "Short number" << "6.25";
        // An empty number pads to seven zeros. No then searches the empty number, finds nothing
        // and shows a second message.
        QTest::newRow("empty number offers seven zeros")
            << "TVN" << "" << QList<Answer>{Answer::No} << QStringList{ask + "0000000", none} << "" << "" << "";
        // OSL is not padded, so its "0000000" row is never reached by "0".
        QTest::newRow("other makers are not padded")
            << "OSL" << "0" << QList<Answer>{} << QStringList{none} << "0" << "" << "";
        // "tvn" gets no padding question, yet it finds the TVN row. The grid shows the maker as
        // typed.
        QTest::newRow("lower-case maker neither padded nor missed")
            << "tvn" << "12345" << QList<Answer>{} << QStringList{} << "12345" << "Short number" << "6.25";
        // Blanks are trimmed and the result already has seven characters, so no question is asked.
        QTest::newRow("number trimmed and upper-cased")
            << "TVN" << "  0012345 " << QList<Answer>{} << QStringList{} << "0012345" << "Brake shoe" << "12.50";
        // "seal-9" is upper-cased and matches the row stored with trailing blanks, not "SEAL-9 X"
        // or "SEAL-90".
        QTest::newRow("stored with blanks at the end")
            << "OSL" << "seal-9" << QList<Answer>{} << QStringList{} << "SEAL-9" << "Seal kit" << "25.00";
        QTest::newRow("longer numbers are other parts")
            << "OSL" << "SEAL-90" << QList<Answer>{} << QStringList{} << "SEAL-90" << "Bigger seal" << "122.50";
        // A null price shows as ".00", with no leading zero.
        QTest::newRow("missing price shows zero")
            << "BRK" << "X1" << QList<Answer>{} << QStringList{} << "X1" << "No price yet" << ".00";
        // The number exists only under TVN, so a BRK search does not find it.
        QTest::newRow("part of another maker not found")
            << "BRK" << "0012345" << QList<Answer>{} << QStringList{none} << "0012345" << "" << "";
    }
    void search()
    {
        QFETCH(QString, maker);
        QFETCH(QString, typed);
        QFETCH(QList<Answer>, answers);
        QFETCH(QStringList, messages);
        QFETCH(QString, partBox);
        QFETCH(QString, description);
        QFETCH(QString, price);
        frmOEMparts* w = open();
        QVERIFY(w);
        for (Answer a : answers)
            m_fakes->messages.answer(a);
        search(w, maker, typed);
        QCOMPARE(m_fakes->messages.texts(), messages);
        // Every queued answer must be used by the search.
        QCOMPARE(m_fakes->messages.unusedAnswers(), 0);
        QCOMPARE(w->txtPartNum->text(), partBox);
        QCOMPARE(w->txtDescrip->text(), description);
        // The grid always keeps one row, left blank when nothing is found.
        QCOMPARE(w->grdOEM->model()->rowCount(), 1);
        const bool found = !description.isEmpty();
        QCOMPARE(w->cmdCopy->isEnabled(), found);
        if (found) {
            QCOMPARE(lf::cell(w->grdOEM, 0, 0), maker);
            QCOMPARE(lf::cell(w->grdOEM, 0, 1), partBox);
            QCOMPARE(lf::cell(w->grdOEM, 0, 3), price);
        }
        if (!answers.isEmpty()) {
            // These checks run only when the padding question was expected.
            QCOMPARE(m_fakes->messages.boxes().first().title, QString("Torvan code must be 7 digits"));
            QCOMPARE(m_fakes->messages.boxes().first().buttons, platform::Buttons::YesNo);
        }
    }

    // A failed search leaves the earlier description and price on screen but disables Copy, so the
    // stale part cannot be copied.
    void failedSearchKeepsEarlierResult()
    {
        frmOEMparts* w = open();
        search(w, "TVN", "0012345");
        search(w, "TVN", "NOPE-12");
        QCOMPARE(m_fakes->messages.texts(), QStringList{"Part not located in database"});
        QCOMPARE(w->txtDescrip->text(), QString("Brake shoe"));
        QCOMPARE(lf::cell(w->grdOEM, 0, 3), QString("12.50"));
        QVERIFY(!w->cmdCopy->isEnabled());
    }

    void copy_data()
    {
        QTest::addColumn<QString>("word");
        // rows is the grid size and filled is how many rows are already used. row is the 1-based
        // row expected to receive the part, or 0 for none.
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("filled");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("messages");
        const QString full = "Can not add additional parts to this proposal";
        // With 3 rows filled, the part goes into row 4.
        QTest::newRow("next free row") << "JobForm" << 20 << 3 << 4 << QStringList{};
        // With 19 of 20 rows filled, the copy is refused even though row 20 is empty.
        QTest::newRow("only the last row free") << "JobForm" << 20 << 19 << 0 << QStringList{full};
        QTest::newRow("full grid") << "JobCust" << 5 << 5 << 0 << QStringList{full};
        // "jobform" does not match the registered "JobForm", so nothing is added and no message
        // shows.
        QTest::newRow("words compare exactly") << "jobform" << 20 << 0 << 0 << QStringList{};
        QTest::newRow("no word: start window") << "" << 20 << 0 << 0 << QStringList{};
    }
    void copy()
    {
        QFETCH(QString, word);
        QFETCH(int, rows);
        QFETCH(int, filled);
        QFETCH(int, row);
        QFETCH(QStringList, messages);
        lf::JobGrid grid(rows, filled);
        // Both words lead to the same grid, so a row sent to either can be checked in one place.
        PartHandOff::registerReceiver("JobForm", &grid);
        PartHandOff::registerReceiver("JobCust", &grid);
        frmOEMparts* w = open();
        w->txtSourceForm->setText(word);
        search(w, "TVN", "0012345");
        // A copy of the grid is taken so that a refused copy can be shown to change nothing.
        const std::vector<QStringList> before = grid.rows;
        w->cmdCopy->click();
        QCOMPARE(m_fakes->messages.texts(), messages);
        if (row) {
            // The row holds the part, description, quantity 1 and the marked-up price. The maker
            // goes to mfrs, and PickedPart keeps the price exactly.
            QCOMPARE(grid.row(row), QStringList({"0012345", "Brake shoe", "1", "12.50"}));
            QCOMPARE(grid.mfrs, QStringList{"TVN"});
            QCOMPARE(exact(Xwdeclr::PickedPart.Price), exact(12.5));
        } else {
            QVERIFY(grid.rows == before);
        }
        // The lookup is ready for the next part, whatever became of this one.
        QCOMPARE(w->txtPartNum->text(), QString());
        QCOMPARE(w->txtDescrip->text(), QString());
        QVERIFY(!w->cmdCopy->isEnabled());
        QCOMPARE(w->grdOEM->model()->rowCount(), 1);
        QCOMPARE(lf::cell(w->grdOEM, 0, 3), QString());
        QCOMPARE(w->cboMfr->currentText(), QString("TVN"));
        // The grid is a local, so both words are unregistered before it is destroyed.
        PartHandOff::unregisterReceiver("JobForm", &grid);
        PartHandOff::unregisterReceiver("JobCust", &grid);
    }

    // The receiver is registered after the search and before the click. The test expects the word
    // to be looked up when Copy is pressed.
    void copyGoesToWindowOpenedLater()
    {
        frmOEMparts* w = open();
        w->txtSourceForm->setText("CustmJob");
        search(w, "TVN", "0012345");
        lf::JobGrid grid(10);
        PartHandOff::registerReceiver("CustmJob", &grid);
        w->cmdCopy->click();
        QCOMPARE(grid.row(1).value(0), QString("0012345"));
        PartHandOff::unregisterReceiver("CustmJob", &grid);
    }

    void editAfterSearchDisablesCopy_data()
    {
        QTest::addColumn<QString>("maker");
        QTest::addColumn<QString>("part");
        QTest::newRow("part number typed") << "TVN" << "12345";
        QTest::newRow("other maker") << "BRK" << "0012345";
    }
    void editAfterSearchDisablesCopy()
    {
        QFETCH(QString, maker);
        QFETCH(QString, part);
        lf::JobGrid grid(10);
        PartHandOff::registerReceiver("JobForm", &grid);
        frmOEMparts* w = open();
        w->txtSourceForm->setText("JobForm");
        search(w, "TVN", "0012345");
        QVERIFY(w->cmdCopy->isEnabled());
        w->cboMfr->setEditText(maker);
        w->txtPartNum->setText(part);
        // Changing the maker or the part after a search disables Copy.
        QVERIFY(!w->cmdCopy->isEnabled());
        w->cmdCopy->click(); // a disabled button does nothing; nor does a direct call
        w->cmdCopy_Click();
        // An empty column 1 in row 1 means nothing was added.
        QCOMPARE(grid.row(1).value(1), QString());
        // The next search enables it again for what it finds.
        m_fakes->messages.answer(Answer::No);
        // TVN "12345" asks the padding question, and No finds Short number, so Copy is enabled
        // again. BRK "0012345" finds nothing and Copy stays disabled.
        w->Search4Part();
        QCOMPARE(w->cmdCopy->isEnabled(), maker == "TVN");
        PartHandOff::unregisterReceiver("JobForm", &grid);
    }

    // The maker list is open once the window shows, and a maker chosen from it with Enter is
    // taken without a search.
    void makerChosenFromTheListOpenAtOpening()
    {
        // lf::show is called directly instead of open(), so the maker list stays open.
        auto* w = lf::show<frmOEMparts>(XwWindows::Window::frmOEMparts);
        QVERIFY(w);
        QTRY_VERIFY(w->cboMfr->view()->isVisible());
        QAbstractItemView* list = w->cboMfr->view();
        const int osl = w->cboMfr->findText("OSL");
        // At most five Down presses, so a list that never reaches OSL cannot loop forever.
        for (int i = 0; i < 5 && list->currentIndex().row() != osl; ++i)
            QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        QCoreApplication::processEvents();
        QTRY_VERIFY(!list->isVisible());
        QCOMPARE(w->cboMfr->currentText(), "OSL");
        QCOMPARE(m_fakes->messages.texts(), QStringList());
        QVERIFY(w->txtDescrip->text().isEmpty());
    }

    // After "Copy to Order" the maker list is down again for the next part; while it is down the
    // window's access keys act, Tab moves on with the marked maker and the keys typed, however
    // they overlap, go to the box and complete the maker.
    void keysWhileTheMakerListIsDownAfterCopy_data()
    {
        QTest::addColumn<QString>("keys"); // "Alt+X", "Tab" or letters
        QTest::addColumn<QString>("maker");
        // Alt+X is expected to close the window, with no maker to check.
        QTest::newRow("Alt+X leaves") << "Alt+X" << QString();
        QTest::newRow("Tab to the part number") << "Tab" << "TVN";
        QTest::newRow("a maker typed") << "os" << "OSL";
        QTest::newRow("another maker typed") << "BR" << "BRK";
    }
    void keysWhileTheMakerListIsDownAfterCopy()
    {
        QFETCH(QString, keys);
        QFETCH(QString, maker);
        lf::JobGrid grid(20);
        PartHandOff::registerReceiver("JobForm", &grid);
        frmOEMparts* w = open();
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w->window()))
            QSKIP("no window activation on this platform");
        w->txtSourceForm->setText("JobForm");
        search(w, "TVN", "0012345");
        w->cmdCopy->click();
        // Unregistered right after the copy because the grid is not used again.
        PartHandOff::unregisterReceiver("JobForm", &grid);
        QTRY_VERIFY(w->cboMfr->view()->isVisible());
        if (keys == "Alt+X") {
            // Keys go to rollover::keyTarget of the combo, as in the branches below.
            QTest::keyClick(rollover::keyTarget(w->cboMfr), Qt::Key_X, Qt::AltModifier);
            QTRY_VERIFY(!XwWindows::loaded(XwWindows::Window::frmOEMparts));
            return;
        }
        if (keys == "Tab")
            QTest::keyClick(rollover::keyTarget(w->cboMfr), Qt::Key_Tab);
        else
            rollover::type(w->cboMfr, keys);
        QVERIFY(!w->cboMfr->view()->isVisible());
        QCOMPARE(w->cboMfr->currentText(), maker);
        // Only Tab moves the focus to the part number. Typed letters keep it in the maker box.
        QTRY_COMPARE(QApplication::focusWidget(), keys == "Tab" ? static_cast<QWidget*>(w->txtPartNum) : w->cboMfr);
    }

    void tabGoesFromMakerToPartNumberToDescription()
    {
        frmOEMparts* w = open();
        // As Tab and Enter move: the next box in the focus chain that takes Tab.
        auto next = [](QWidget* from) {
            QWidget* w = from->nextInFocusChain();
            while (w != from && !((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()))
                w = w->nextInFocusChain();
            return w;
        };
        // Starts from the combo's line edit, which is the widget that actually holds the focus.
        QWidget* afterMaker = next(w->cboMfr->lineEdit());
        QCOMPARE(afterMaker, w->txtPartNum);
        QCOMPARE(next(afterMaker), w->txtDescrip);
    }

    void leavingMakerBoxForPartNumberStaysThere()
    {
        frmOEMparts* w = open();
        QCoreApplication::processEvents(); // the list opens with the window
        w->cboMfr->hidePopup();
        QWidget* top = w->window();
        top->activateWindow();
        if (!QTest::qWaitForWindowActive(top))
            QSKIP("no window activation on this platform");
        w->cboMfr->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), w->cboMfr);
        w->cboMfr->setEditText("TVN"); // a maker of the list, typed
        // A maker that is in the list, left by Tab, must not pull the focus back or show a
        // message.
        w->txtPartNum->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), w->txtPartNum);
        QCOMPARE(m_fakes->messages.count(), 0);
    }

    // A search that ends in a message searches no more when the message box hands the focus back
    // to the description box.
    void focusHandedBackDoesNotSearchAgain()
    {
        frmOEMparts* w = open();
        w->cboMfr->setEditText("TVN");
        // A three-digit TVN number asks the padding question. No then searches "999", finds
        // nothing and adds the second message.
        w->txtPartNum->setText("999");
        m_fakes->messages.answer(platform::Answer::No);
        // sendEvent delivers the event straight to the box, with no real focus change.
        QFocusEvent entered(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(w->txtDescrip, &entered);
        QTRY_COMPARE(m_fakes->messages.count(), 2);
        QCOMPARE(m_fakes->messages.texts().last(), "Part not located in database");
        // ActiveWindowFocusReason is the reason a closing message box gives, and it must not start
        // another search.
        QFocusEvent handedBack(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(w->txtDescrip, &handedBack);
        QCoreApplication::processEvents();
        QCOMPARE(m_fakes->messages.count(), 2);
    }

    void enteringDescriptionSearches()
    {
        frmOEMparts* w = open();
        w->cboMfr->setEditText("TVN");
        w->txtPartNum->setText("0012345");
        // Enter or Tab from the part number moves into the description box.
        QFocusEvent entered(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(w->txtDescrip, &entered);
        QTRY_COMPARE(w->txtDescrip->text(), QString("Brake shoe"));
    }
};

XW_TEST_MAIN(tst_frmOEMparts, true)
#include "tst_frmOEMparts.moc"
