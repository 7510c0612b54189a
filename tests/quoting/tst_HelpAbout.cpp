// Help by context number and the About window.
#include "QuotingFixture.h"

#include "ContextIDs.h"
#include "XwVersion.h"
#include "fakes/ScopedFakes.h"
#include "frmAbout.h"
#include "frmHelp.h"
#include "platform/Folders.h"
#include "platform/ProgramTitle.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextBrowser>

// Drives the help window through the ContextIDs functions and shows the About dialog through
// XwWindows::showModal, with one owner widget per test.
class tst_HelpAbout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The title is set once for the whole run, and the About test expects it back in the
        // window title as "About Xwplus".
        platform::setProgramTitle("Xwplus");
        Xwdeclr::RegisterWindows();
    }

    void cleanup()
    {
        // Runs after every test so that a help window or modal runner left by one test does not
        // reach the next; settle lets the closing take effect, as the check after HelpQuit in
        // topicsContentsAndSearch also needs.
        ContextIDs::HelpQuit();
        XwWindows::setModalRunner(nullptr);
        qt::settle();
    }

    void everyContextInUseHasAPage()
    {
        // Each context number the program uses, and the contents page, must resolve to an existing
        // file; a failure names the missing path.
        for (int id : {ContextIDs::SetupHelp, ContextIDs::DefaultTopic})
            QVERIFY2(QFile::exists(ContextIDs::topicPath(id)), qPrintable(ContextIDs::topicPath(id)));
        QVERIFY(QFile::exists(":/help/contents.html"));
    }

    void topicsContentsAndSearch()
    {
        QWidget owner;
        ContextIDs::InitHelp(&owner);
        QCOMPARE(ContextIDs::helpOwner(), &owner);
        // A context number both opens and shows the window; the topic text confirms the page
        // loaded, not only the number.
        ContextIDs::HelpContext(4270);
        frmHelp* help = ContextIDs::helpWindow();
        QVERIFY(help && help->isVisible());
        QCOMPARE(help->currentTopic(), 4270);
        QVERIFY(help->txtTopic->toPlainText().contains("Dealer Programs"));

        ContextIDs::HelpDefaultTopic();
        // The default topic is number 64000.
        QCOMPARE(help->currentTopic(), 64000);
        ContextIDs::HelpContents();
        QCOMPARE(help->currentTitle(), QString("Vi Doza Help Contents"));
        // A link of the contents opens its topic.
        emit help->txtTopic->anchorClicked(QUrl("4270.html"));
        QCOMPARE(help->currentTopic(), 4270);

        // Surrounding spaces are trimmed before the key reaches the search box, and exactly one
        // topic title matches it.
        ContextIDs::HelpSearchKey("  backup ");
        QCOMPARE(help->txtSearch->text(), QString("backup"));
        QCOMPARE(help->lstTopics->count(), 1);
        QCOMPARE(help->lstTopics->item(0)->text(), QString("Setting up the dealer programs and the program options"));

        // A number without a page says so instead of failing.
        ContextIDs::HelpContext(1);
        QVERIFY(help->txtTopic->toPlainText().contains("There is no help topic 1."));

        ContextIDs::HelpQuit();
        qt::settle();
        QVERIFY(!ContextIDs::helpWindow());
    }

    // Help opens over the window it helps with, not in a corner of the screen; Esc closes it
    // wherever the focus is.
    void helpOpensOverItsOwnerAndEscClosesIt_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::newRow("search box") << "txtSearch";
        QTest::newRow("topic") << "txtTopic";
        QTest::newRow("topic list") << "lstTopics";
    }

    void helpOpensOverItsOwnerAndEscClosesIt()
    {
        QFETCH(QString, focus);
        QWidget frame;
        // The frame is placed away from the screen's corner so that a corner placement could not
        // pass the centre check.
        frame.setGeometry(40, 40, 700, 540);
        auto* start = new QWidget(&frame);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        // The owner is a child widget, yet the help centres on its top-level frame.
        ContextIDs::InitHelp(start);
        ContextIDs::HelpContents();
        frmHelp* help = ContextIDs::helpWindow();
        QVERIFY(QTest::qWaitForWindowExposed(help));
        // Within the window manager's frame of its centre.
        QVERIFY2((help->frameGeometry().center() - frame.frameGeometry().center()).manhattanLength() < 10,
                 qPrintable(QString("help at %1,%2").arg(help->x()).arg(help->y())));

        // The row's object name picks the widget that holds focus when Escape is pressed.
        auto* box = help->findChild<QWidget*>(focus);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Escape);
        qt::settle();
        QVERIFY(!ContextIDs::helpWindow());
    }

    // Each button has a letter of its own: Alt+N shows the contents, Alt+C closes the window.
    void accessKeys()
    {
        QWidget frame;
        auto* start = new QWidget(&frame);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        ContextIDs::InitHelp(start);
        ContextIDs::HelpContext(4270);
        frmHelp* help = ContextIDs::helpWindow();
        QVERIFY(QTest::qWaitForWindowExposed(help));
        // Alt keys only reach an active window, so platforms that cannot activate it skip the
        // test.
        help->activateWindow();
        if (!QTest::qWaitForWindowActive(help))
            QSKIP("no window activation on this platform");
        help->txtSearch->setFocus();
        // A button's access key clicks it once its press is drawn.
        QTest::keyClick(help->txtSearch, Qt::Key_N, Qt::AltModifier);
        // Polled, because the contents are not shown within the key click itself.
        QTRY_COMPARE(help->currentTitle(), QString("Vi Doza Help Contents"));
        QVERIFY(ContextIDs::helpWindow());
        // Focus may have moved after the contents button acted, so the key goes to whatever has
        // focus now.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
        QTRY_VERIFY(!ContextIDs::helpWindow());
    }

    void theLastInitOwnsTheHelp()
    {
        // Held on the heap so it can be destroyed mid-test; the owner then reads null, so the help
        // does not keep a dangling owner.
        auto wizard = std::make_unique<QWidget>();
        QWidget start;
        ContextIDs::InitHelp(&start);
        ContextIDs::InitHelp(wizard.get());
        QCOMPARE(ContextIDs::helpOwner(), wizard.get());
        wizard.reset();
        QVERIFY(!ContextIDs::helpOwner());
    }

    void aboutWindow()
    {
        fakes::ScopedFakes fakes;
        QPointer<frmAbout> about;
        // Replaces the blocking run with open(), records the dialog and returns 0, which showModal
        // passes back as its result.
        XwWindows::setModalRunner([&about](QDialog& d) {
            about = qobject_cast<frmAbout*>(&d);
            d.open();
            return 0;
        });
        QCOMPARE(XwWindows::showModal(XwWindows::Window::frmAbout), 0);
        QVERIFY(about && about->isVisible() && about->isModal());
        QCOMPARE(about->windowTitle(), QString("About Xwplus"));
        QCOMPARE(about->lblTitle->text(), QString("Vi Doza"));
        QCOMPARE(about->lblVersion->text(),
                 QString("Version %1.%2.%3").arg(XwVersion::Major).arg(XwVersion::Minor).arg(XwVersion::Revision));
        QCOMPARE(about->lblPath->text(), "Application Path = " + platform::programFolder());
        QVERIFY(!about->lblCopyright->text().isEmpty());
        QTest::mouseClick(about->cmdSysInfo, Qt::LeftButton);
        // The fakes capture the message box, so its text is compared instead of a box being shown.
        QCOMPARE(fakes.messages.texts(), QStringList{"System Information Is Unavailable At This Time"});
        // Escape only hides the dialog; close() then ends it before the pointer goes out of scope.
        QTest::keyClick(about, Qt::Key_Escape);
        QVERIFY(!about->isVisible());
        about->close();
    }
};

XW_TEST_MAIN(tst_HelpAbout, false)
#include "tst_HelpAbout.moc"
