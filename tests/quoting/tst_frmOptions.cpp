// The options window and the settings it keeps.
#include "QuotingFixture.h"

#include "XwSettings.h"
#include "fakes/ScopedFakes.h"
#include "frmOptions.h"
#include "platform/Settings.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using platform::Answer;
namespace S = XwSettings;

// Each test opens the options window through the window registry, acts on it, and then checks the
// window's state or what the settings store holds. Fresh settings and fakes come from init, and
// cleanup unloads the window.
class tst_frmOptions : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    // Built anew in init and dropped in cleanup, so every test starts with no recorded messages or
    // file dialog calls and can queue its own answers.
    std::unique_ptr<fakes::ScopedFakes> m_fakes;
    // A QPointer becomes null once the window it points to is deleted, so tests use it to see
    // whether Save or Esc really closed the window.
    QPointer<frmOptions> m_window;

    // The static_cast relies on the registry entry for frmOptions holding a frmOptions. m_window
    // tracks the window so tests can later see it vanish.
    frmOptions* open()
    {
        m_window = static_cast<frmOptions*>(XwWindows::show(XwWindows::Window::frmOptions));
        return m_window;
    }

    // What is stored, without the defaults.
    static QString stored(const S::Value& v) { return platform::getSetting(v.app, v.section, v.key, "<none>"); }

private slots:
    // Runs once before every test: points the run at the temporary m_home and registers the
    // program's windows so that XwWindows::show can build frmOptions.
    void initTestCase()
    {
        qt::useOwnHome(m_home);
        Xwdeclr::RegisterWindows();
    }

    void init()
    {
        qt::clearSettings();
        m_fakes = std::make_unique<fakes::ScopedFakes>();
    }

    // The window is unloaded and pending events are settled before the fakes are dropped, so
    // anything the window does while closing still meets the fakes.
    void cleanup()
    {
        XwWindows::unload(XwWindows::Window::frmOptions);
        qt::settle();
        m_fakes.reset();
    }

    // With no settings stored, the boxes show the built-in defaults. The backup box shows 20, yet
    // saving it writes 21 (see the next test), because the shown and stored values differ by one.
    void showsTheDefaults()
    {
        frmOptions* w = open();
        QCOMPARE(w->windowTitle(), QString(" Program Options "));
        QCOMPARE(w->txtFollowup->text(), QString("14"));
        QCOMPARE(w->cboFollowupNotify->currentText(), QString("ON"));
        QCOMPARE(w->txtDays->text(), QString("30"));
        QCOMPARE(w->txtBkUpFreq->text(), QString("20"));
        QCOMPARE(w->cboNumLock->currentText(), QString("No"));
        QCOMPARE(w->cboQproposal->currentText(), QString("Yes"));
        QCOMPARE(w->cboCvrLtr->currentText(), QString("No"));
        QCOMPARE(w->cboItemize->currentText(), QString("Yes"));
        QCOMPARE(w->cboCopies->currentText(), QString("1"));
        QCOMPARE(w->cboColor->currentText(), QString("Color"));
        QCOMPARE(w->cboSpool->currentText(), QString("Fax"));
        QCOMPARE(w->cboPMlogo->currentText(), QString("Yes"));
        QCOMPARE(w->cboXwWP->currentText(), QString("Yes"));
        // The word processor combo is hidden. Its default "Yes" leaves the path box and its browse
        // button disabled, with the path box painted grey instead of white.
        QVERIFY(!w->cboXwWP->isVisibleTo(w));
        QVERIFY(!w->txtWPpath->isEnabled());
        QVERIFY(!w->cmdBrowse->isEnabled());
        QCOMPARE(w->txtWPpath->palette().color(QPalette::Base), QColor(0xC0, 0xC0, 0xC0));
        // The dealer program lines are an array of ten line edits, numbered 0 to 9, spread over
        // three tabs.
        QCOMPARE(w->txtDlrPrg.size(), 10);
        QCOMPARE(w->tabOptions->count(), 3);
    }

    void savingWithoutChangesWritesTheDefaults()
    {
        frmOptions* w = open();
        // A real click on Save goes through the button's signal. settle lets the window's deferred
        // deletion run, so m_window is null afterwards.
        QTest::mouseClick(w->cmdSave, Qt::LeftButton);
        qt::settle();
        QVERIFY(!m_window);
        // The backup box showed 20, and saving adds one: 20 becomes 21.
        QCOMPARE(stored(S::BkupFreq), QString("21"));
        QCOMPARE(stored(S::FollowupDays), QString("14"));
        QCOMPARE(stored(S::OpenDays), QString("30"));
        QCOMPARE(stored(S::FollowupNotify), QString("ON"));
        QCOMPARE(stored(S::XwWP), QString("Yes"));
        QCOMPARE(stored(S::WPLoc), QString(""));
        QCOMPARE(stored(S::PrnType), QString("Fax"));
        QCOMPARE(stored(S::Program(9)), QString(""));
        // What the window does not show is not written.
        QCOMPARE(stored(S::Pswd), QString("<none>"));
        QCOMPARE(stored(S::ScreenPrint), QString("<none>"));
    }

    // Calls the save slot directly, not through a click. Typed text goes to the store as is,
    // except in the number boxes.
    void savesWhatWasTyped()
    {
        frmOptions* w = open();
        w->txtFollowup->setText("21");
        w->txtDays->setText("abc");
        w->txtBkUpFreq->setText("7");
        w->cboFollowupNotify->setCurrentText("OFF");
        w->cboCvrLtr->setEditText("Maybe");
        w->cboCopies->setCurrentText("3");
        w->txtDlrPrg[2]->setText("Calc@/usr/bin/calc");
        w->cmdSave_Click();
        QCOMPARE(stored(S::FollowupDays), QString("21"));
        // "abc" is no number, so the days box is stored as 0 rather than being refused.
        QCOMPARE(stored(S::OpenDays), QString("0"));
        // The backup box adds one on saving: a typed 7 is stored as 8.
        QCOMPARE(stored(S::BkupFreq), QString("8"));
        QCOMPARE(stored(S::FollowupNotify), QString("OFF"));
        // cboCvrLtr accepts typed text, so a value outside its list ("Maybe") is saved verbatim
        // under SkipLetter.
        QCOMPARE(stored(S::SkipLetter), QString("Maybe"));
        QCOMPARE(stored(S::Copies), QString("3"));
        QCOMPARE(stored(S::Program(2)), QString("Calc@/usr/bin/calc"));
    }

    void exitAndEscKeepTheSettings()
    {
        frmOptions* w = open();
        w->txtFollowup->setText("99");
        // Esc closes the window like Exit does. m_window is null afterwards, so the window is
        // opened again for the second half.
        QTest::keyClick(w->txtFollowup, Qt::Key_Escape);
        qt::settle();
        QVERIFY(!m_window);
        QCOMPARE(stored(S::FollowupDays), QString("<none>"));
        w = open();
        w->txtFollowup->setText("99");
        QTest::mouseClick(w->cmdExit, Qt::LeftButton);
        QCOMPARE(stored(S::FollowupDays), QString("<none>"));
    }

    // Loading maps stored text onto each box. A non-editable combo shows nothing when the stored
    // text matches none of its items exactly ("yes" against "Yes"). An editable combo takes any
    // text. The backup value shows one less than stored: 5 shows as 4.
    void storedValuesShowAsTheirBoxesAllow()
    {
        S::save(S::NumLock, "yes");      // not one of the choices
        S::save(S::PrnType, "Plotter");  // a box that takes typed text
        S::save(S::XwWP, "No");
        S::save(S::BkupFreq, "5");
        frmOptions* w = open();
        QCOMPARE(w->cboNumLock->currentText(), QString());
        QCOMPARE(w->cboSpool->currentText(), QString("Plotter"));
        QCOMPARE(w->txtBkUpFreq->text(), QString("4"));
        // XwWP "No" turns on the path box and the browse button, and paints the path box white.
        QVERIFY(w->txtWPpath->isEnabled());
        QVERIFY(w->cmdBrowse->isEnabled());
        QCOMPARE(w->txtWPpath->palette().color(QPalette::Base), QColor(Qt::white));
        // Saving writes the word processor choice back as it was loaded.
        w->cmdSave_Click();
        QCOMPARE(stored(S::XwWP), QString("No"));
        // NumLock was loaded into an empty selection, so saving writes an empty string in place of
        // the old "yes".
        QCOMPARE(stored(S::NumLock), QString(""));
    }

    // Accepted range is 1 to 99 inclusive. Each bound is tested on both sides, plus non-numeric
    // text.
    void backupFrequencyIsChecked_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("0") << "0" << false;
        QTest::newRow("1") << "1" << true;
        QTest::newRow("99") << "99" << true;
        QTest::newRow("100") << "100" << false;
        QTest::newRow("not a number") << "x" << false;
    }

    void backupFrequencyIsChecked()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        frmOptions* w = open();
        w->txtBkUpFreq->setText(text);
        // The validator returns whether the text passes. On failure it shows exactly one
        // Information message titled "Value Error" with the range text.
        QCOMPARE(w->txtBkUpFreq_Validate(), accepted);
        if (accepted) {
            QCOMPARE(m_fakes->messages.count(), 0);
        } else {
            QCOMPARE(m_fakes->messages.texts(), QStringList{"The Database Backup Frequency\nmust be between 1 -> 99"});
            QCOMPARE(m_fakes->messages.last().title, QString("Value Error"));
            QCOMPARE(m_fakes->messages.last().icon, platform::Icon::Information);
        }
    }

    void screenPrintSwitchesAtOnce_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QString>("value");
        QTest::newRow("Yes") << Answer::Yes << "enabled";
        QTest::newRow("No") << Answer::No << "disabled";
    }

    // A click on lblScreenPrint asks a Yes/No question. The answer is written at once as "enabled"
    // or "disabled", and leaving by Exit afterwards does not undo it.
    void screenPrintSwitchesAtOnce()
    {
        QFETCH(Answer, answer);
        QFETCH(QString, value);
        frmOptions* w = open();
        m_fakes->messages.answer(answer);
        QTest::mouseClick(w->lblScreenPrint, Qt::LeftButton);
        QCOMPARE(m_fakes->messages.last().text, QString("Enable screen printouts"));
        QCOMPARE(m_fakes->messages.last().buttons, platform::Buttons::YesNo);
        QCOMPARE(stored(S::ScreenPrint), value);
        w->cmdExit_Click();
        QCOMPARE(stored(S::ScreenPrint), value);
    }

    void browsing()
    {
        // XwWP "No" is stored first so that the browse button is enabled when the window loads.
        S::save(S::XwWP, "No");
        frmOptions* w = open();
        m_fakes->files.answer("/opt/wp/bin/writer");
        w->cmdBrowse_Click();
        QCOMPARE(w->txtWPpath->text(), QString("/opt/wp/bin/writer"));
        QCOMPARE(m_fakes->files.calls().last().caption, QString("Locate Word Processor"));
        // An empty answer from the file dialog stands for Cancel and must leave the path box as it
        // was.
        m_fakes->files.answer(QString()); // cancelled
        w->cmdBrowse_Click();
        QCOMPARE(w->txtWPpath->text(), QString("/opt/wp/bin/writer"));

        // The dealer's program line being edited gets the chosen file and a blank.
        w->tabOptions->setCurrentIndex(2);
        w->txtDlrPrg[4]->setText("Sheet@");
        w->txtDlrPrg[4]->setFocus();
        // A focus-in event is sent by hand so the window records which dealer line is being
        // edited, whether or not the window has real focus. currentProgramLine then reports 4.
        QFocusEvent entered(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(w->txtDlrPrg[4], &entered);
        QCOMPARE(w->currentProgramLine(), 4);
        m_fakes->files.answer("/usr/bin/sheet");
        w->cmdDlrPrg_Click();
        // The chosen path is appended to the line's existing text, followed by one space: "Sheet@"
        // becomes "Sheet@/usr/bin/sheet ".
        QCOMPARE(w->txtDlrPrg[4]->text(), QString("Sheet@/usr/bin/sheet "));
        QCOMPARE(m_fakes->files.calls().last().caption, QString("Locate Dealer Programs"));
        // There is no "C:\" here: the dialog starts at home, and offers the programs first.
        QCOMPARE(m_fakes->files.calls().last().startDir, QDir::homePath());
        // The filter is a flat list of description|pattern pairs, all joined by "|".
        // "<executable>" is the first pattern.
        QCOMPARE(m_fakes->files.calls().last().filter,
                 QString("Executable Files|<executable>|Program Files (*.exe)|*.exe|Excell Files (*.xls)|*.xls|"
                         "Word Documents (*.doc)|*.doc|Batch Files (*.bat)|*.bat|Text Files (*.txt)|*.txt|"
                         "All Files (*.*)|*.*"));
    }

    // The browse button of the dealer programs stands beside the line being edited and covers
    // no line and no number.
    void dealerBrowseButtonStandsBesideItsLine()
    {
        // The window is sized and the third tab shown, then the test waits until the window is
        // exposed, so child geometries are real layout results.
        frmOptions* w = open();
        w->resize(700, 500);
        w->tabOptions->setCurrentIndex(2);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QWidget* page = w->cmdDlrPrg->parentWidget();
        // A line counts as matched only when no other visible direct child of the tab page
        // overlaps the button, the button starts right of the edit's right edge, and its top and
        // bottom straddle the edit's vertical centre.
        auto besideLine = [&](int line) {
            const QRect button = w->cmdDlrPrg->geometry();
            const QRect edit = w->txtDlrPrg[line]->geometry();
            for (QWidget* other : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (other != w->cmdDlrPrg && other->isVisible() && other->geometry().intersects(button))
                    return false;
            return button.left() > edit.right() && button.top() < edit.center().y() && button.bottom() > edit.center().y();
        };
        // QTRY_VERIFY polls, because the button may only be placed after pending layout events are
        // handled.
        QTRY_VERIFY(besideLine(0));
        w->activateWindow();
        w->txtDlrPrg[4]->setFocus();
        QFocusEvent entered(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(w->txtDlrPrg[4], &entered);
        QTRY_VERIFY(besideLine(4));
    }

    // The number boxes refuse what no one means, with a message that names the box, the focus on
    // it and nothing saved; text that is no number keeps its old meaning (0 days).
    void numberBoxesAreCheckedBeforeSaving_data()
    {
        // An empty message column means the save must succeed. Then the stored column gives the
        // value written for the days or follow-up box.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message"); // empty: saved
        QTest::addColumn<QString>("stored");
        const QString range = "The Database Backup Frequency\nmust be between 1 -> 99";
        QTest::newRow("notification, huge") << "txtDays" << "1e308"
                                            << "Proposal Notification in: \"1e308\" is out of range." << "";
        QTest::newRow("notification, past 16 bits") << "txtDays" << "32768"
                                                    << "Proposal Notification in: \"32768\" is out of range." << "";
        // 32767, the largest signed 16-bit value, is accepted; 32768 is refused.
        QTest::newRow("notification, most") << "txtDays" << "32767" << "" << "32767";
        // As in savesWhatWasTyped, non-numeric text is not refused but stored as 0.
        QTest::newRow("notification, no number") << "txtDays" << "abc" << "" << "0";
        QTest::newRow("follow-up, negative") << "txtFollowup" << "-5x"
                                             << "Proposal Follow-up in: \"-5x\" cannot be negative." << "";
        QTest::newRow("follow-up, zero") << "txtFollowup" << "0" << "" << "0";
        QTest::newRow("backup, huge") << "txtBkUpFreq" << "1e308" << range << "";
        QTest::newRow("backup, out of range") << "txtBkUpFreq" << "500" << range << "";
    }

    void numberBoxesAreCheckedBeforeSaving()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(QString, stored);
        frmOptions* w = open();
        w->tabOptions->setCurrentIndex(2);
        auto* edit = w->findChild<QLineEdit*>(box);
        edit->setText(text);
        w->txtDlrPrg[0]->setText("changed");
        QTest::mouseClick(w->cmdSave, Qt::LeftButton);
        qt::settle();
        if (message.isEmpty()) {
            QCOMPARE(m_fakes->messages.count(), 0);
            QVERIFY(!m_window);
            // Only txtDays and txtFollowup rows expect success, so the choice between OpenDays and
            // FollowupDays covers every successful row.
            const S::Value& value = box == "txtDays" ? S::OpenDays : S::FollowupDays;
            QCOMPARE(this->stored(value), stored);
            return;
        }
        QCOMPARE(m_fakes->messages.texts(), QStringList{message});
        QCOMPARE(m_fakes->messages.last().title, QString("Value Error"));
        QVERIFY(m_window);
        // On a refusal the window stays open, switches back to the first tab, focuses the
        // offending box and keeps its text.
        QCOMPARE(w->tabOptions->currentIndex(), 0);
        QCOMPARE(w->focusWidget(), edit);
        QCOMPARE(edit->text(), text);
        QCOMPARE(this->stored(S::Program(0)), QString("<none>"));
    }

    // The screen print is offered on the window's background only: not on a label, not on a
    // tab page.
    void screenPrintOfferOnTheBackgroundOnly_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("offered");
        // An empty target means a double-click at (2,2) on the window itself. The others aim just
        // inside the bottom-right corner of the named child.
        QTest::newRow("background") << "" << true;
        QTest::newRow("heading") << "lblHeading" << false;
        QTest::newRow("tab page") << "page" << false;
    }

    void screenPrintOfferOnTheBackgroundOnly()
    {
        QFETCH(QString, target);
        QFETCH(bool, offered);
        // The screen print setting is enabled before the window opens, and every offer is answered
        // No. The only thing measured is how many questions were asked.
        S::save(S::ScreenPrint, "enabled");
        frmOptions* w = open();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        m_fakes->messages.answer(Answer::No);
        QWidget* on = target == "page" ? w->tabOptions->currentWidget() : w->findChild<QWidget*>(target);
        if (target.isEmpty())
            QTest::mouseDClick(w, Qt::LeftButton, {}, QPoint(2, 2));
        else
            QTest::mouseDClick(on, Qt::LeftButton, {}, on->rect().bottomRight() - QPoint(3, 3));
        QCOMPARE(m_fakes->messages.count(), offered ? 1 : 0);
    }

    void enterMovesOn()
    {
        frmOptions* w = open();
        w->activateWindow();
        w->txtFollowup->setFocus();
        // Return in the follow-up box moves focus to the next control, the notify combo, instead
        // of saving.
        QTest::keyClick(w->txtFollowup, Qt::Key_Return);
        QCOMPARE(w->focusWidget(), w->cboFollowupNotify);
    }
};

XW_TEST_MAIN(tst_frmOptions, false)
#include "tst_frmOptions.moc"
