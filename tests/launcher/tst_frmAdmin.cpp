/*
 * Checks the administration window against a test database, faked message boxes, a faked program
 * starter and recorded modal dialogs. Each test gets a fresh program folder holding the two link
 * programs, a ModalRecorder and an open database connection. cleanup clears every window
 * registration before closing the window, so a registration made by one test never reaches the
 * next. Windows that are not registered leave their buttons disabled. Registered ones open modally
 * with the administration window as parent, and the link buttons start programs from the program
 * folder with the blank-padded data source name in their arguments.
 */
#include "TestMain.h"
#include "MessageBoxChecks.h"

#include "LauncherFixture.h"

#include "DbConnection.h"
#include "frmAdmin.h"

#include "fakes/ScopedFakes.h"
#include "platform/ProgramTitle.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QMenuBar>
#include <QPushButton>
#include <memory>

using namespace launcherfixture;
using platform::Buttons;
using platform::Icon;

// The administration window: its buttons, the GoldMine link programs it starts and the windows it
// opens modally.
class tst_frmAdmin : public QObject
{
    Q_OBJECT

    // A data source name with blanks around it: the programs must receive it as it came.
    const QString kCommandLine = " TorvanDemo ";

    std::unique_ptr<TestDatabase> m_tdb;
    std::unique_ptr<fakes::ScopedFakes> m_fakes;
    // A temporary program folder; tests remove and add its files to make a link program missing or
    // present.
    std::unique_ptr<ProgramFolder> m_folder;
    // Records each modal dialog opened while it lives and runs the step callback on it, so a test
    // can close the dialog.
    std::unique_ptr<ModalRecorder> m_modal;
    std::unique_ptr<frmAdmin> m_window;

    frmAdmin* open()
    {
        // The blank-padded name goes in as is; the link tests expect it unchanged inside the
        // program arguments.
        m_window = std::make_unique<frmAdmin>(kCommandLine);
        m_window->show();
        return m_window.get();
    }

    QPushButton* button(frmAdmin* w, const QString& name)
    {
        auto* b = w->findChild<QPushButton*>(name);
        // Warns instead of failing, so the caller's own QVERIFY reports the missing button.
        if (!b)
            qWarning("no button %s", qPrintable(name));
        return b;
    }

private slots:
    void initTestCase()
    {
        platform::setProgramTitle("TorvanSuite");
        m_tdb = std::make_unique<TestDatabase>();
    }

    void init()
    {
        m_fakes = std::make_unique<fakes::ScopedFakes>();
        m_folder = std::make_unique<ProgramFolder>(QStringList{"syncrow", "Konfa"});
        m_modal = std::make_unique<ModalRecorder>();
        // The connection opens for each test, since the modal windows are checked to run with it
        // open.
        launcher::openDbConnection(m_tdb->dsn());
    }

    void cleanup()
    {
        using XwWindows::Window;
        // Sets all four registrable windows back to none, so a registration made in a data row
        // cannot reach later tests.
        for (const Window window : {Window::frmConversion, Window::frmPerUpdates, Window::frmallimp, Window::frmallexp})
            frmAdmin::registerWindow(window, {});
        // The window goes before the recorder and the connection it may still use.
        m_window.reset();
        m_modal.reset();
        launcher::closeDbConnection();
        m_folder.reset();
        m_fakes.reset();
    }

    void cleanupTestCase() { m_tdb.reset(); }

    void showsEveryFunction()
    {
        frmAdmin* w = open();
        QCOMPARE(w->windowTitle(), QString("Torvan Suite Administrative Functions"));
        // With no close button, Quit and Escape are the ways out.
        QVERIFY(!(w->windowFlags() & Qt::WindowCloseButtonHint));
        const QList<QPair<QString, QString>> captions = {
            {"cmdConversion", "&Conversion"},
            {"cmdUpdates", "&Periodic Updates"},
            {"cmdImport", "&Import"},
            {"cmdExport", "E&xport"},
            {"cmdExit", "&Quit"},
            {"cmdGMCust", "Copy Customers/Contacts to GoldMine"},
            {"cmdGMXw", "Copy Xw Quotes to GoldMine"},
            {"cmdGMZARN", "Copy ZARN Quotes to GoldMine"},
            {"cmdINI", "Add to GoldMine Ini Files"},
        };
        for (const auto& [name, caption] : captions) {
            QPushButton* b = button(w, name);
            QVERIFY(b);
            QCOMPARE(b->text(), caption);
        }
        QCOMPARE(w->Frame1->title(), QString("Goldmine Functions"));
        // The four link buttons sit inside Frame1.
        for (const char* name : {"cmdGMCust", "cmdGMXw", "cmdGMZARN", "cmdINI"})
            QCOMPARE(button(w, name)->parentWidget(), w->Frame1);
        QCOMPARE(w->cmdConversion->toolTip(), QString("Converts Old MDB files"));
        // The menu bar holds exactly one action, user maintenance.
        QCOMPARE(w->menuBar->actions(), QList<QAction*>({w->mnuAdminUsers}));
        QCOMPARE(w->mnuAdminUsers->text(), QString("&User Maintenance"));
        QCOMPARE(w->findChild<QAction*>("mnuAdminUsers"), w->mnuAdminUsers);
    }

    // The window shows its whole title: it is at least as wide as the title in bold with room
    // for the window manager's buttons.
    void wideEnoughForItsTitle()
    {
        frmAdmin* w = open();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QFont bold = w->font();
        bold.setBold(true);
        const QFontMetrics title(bold);
        // The width must cover the bold title plus four line heights for the title bar buttons;
        // for example, a 300-pixel title with 15-pixel lines needs at least 360 pixels.
        QVERIFY2(w->width() >= title.horizontalAdvance(w->windowTitle()) + 4 * title.height(),
                 qPrintable(QString::number(w->width())));
        // Each caption fits its button.
        for (QPushButton* b : w->findChildren<QPushButton*>())
            QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(b->objectName()));
    }

    // The focus starts on the first enabled button of the tab order other than Quit, so an Enter
    // right after the window opens does not end the launcher.
    void focusStartsOnTheFirstFunction_data()
    {
        using XwWindows::Window;
        QTest::addColumn<QList<Window>>("registered");
        QTest::addColumn<QString>("focused");
        // With nothing registered, the four window buttons are disabled, so focus falls to the
        // first link button.
        QTest::newRow("no window built in") << QList<Window>{} << "cmdGMCust";
        QTest::newRow("conversion") << QList<Window>{Window::frmConversion, Window::frmallexp} << "cmdConversion";
        QTest::newRow("export only") << QList<Window>{Window::frmallexp} << "cmdExport";
    }

    void focusStartsOnTheFirstFunction()
    {
        QFETCH(QList<XwWindows::Window>, registered);
        QFETCH(QString, focused);
        for (const XwWindows::Window window : registered)
            frmAdmin::registerWindow(window, [](QWidget* parent) { return new QDialog(parent); });
        frmAdmin* w = open();
        // The window must be active before its focus widget is read.
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        QCOMPARE(w->focusWidget()->objectName(), focused);

        m_modal->step = [](QDialog& d) { d.accept(); };
        // Enter on the focused button opens one modal window or starts one program, never both,
        // and leaves the window open.
        QTest::keyClick(w->focusWidget(), Qt::Key_Return);
        QVERIFY(w->isVisible());
        QCOMPARE(m_modal->seen.size() + m_fakes->starter.started().size(), 1);
    }

    void windowButtonsOpenTheirRegisteredWindow_data()
    {
        QTest::addColumn<QString>("buttonName");
        QTest::addColumn<XwWindows::Window>("window");
        QTest::newRow("Conversion") << "cmdConversion" << XwWindows::Window::frmConversion;
        QTest::newRow("Periodic Updates") << "cmdUpdates" << XwWindows::Window::frmPerUpdates;
        QTest::newRow("Import") << "cmdImport" << XwWindows::Window::frmallimp;
        QTest::newRow("Export") << "cmdExport" << XwWindows::Window::frmallexp;
    }
    void windowButtonsOpenTheirRegisteredWindow()
    {
        QFETCH(QString, buttonName);
        QFETCH(XwWindows::Window, window);
        const QString windowName = XwWindows::nameOf(window);
        // Not built in: the button is there but cannot be pressed.
        QVERIFY(!button(open(), buttonName)->isEnabled());

        frmAdmin::registerWindow(window, [windowName](QWidget* parent) {
            auto* d = new QDialog(parent);
            d->setObjectName(windowName);
            return d;
        });
        frmAdmin* w = open();
        QPushButton* b = button(w, buttonName);
        QVERIFY(b->isEnabled());
        m_modal->step = [](QDialog& d) { d.accept(); };
        b->click();
        // The registration is undone at once; the click has already recorded what the checks below
        // need.
        frmAdmin::registerWindow(window, {});

        QCOMPARE(m_modal->seen.size(), 1);
        QCOMPARE(m_modal->seen.first().objectName, windowName);
        QCOMPARE(m_modal->seen.first().parent, w);
        // The database connection is still open while the modal window runs.
        QVERIFY(m_modal->seen.first().connectionOpen);
        QVERIFY(w->isVisible());
        QCOMPARE(m_fakes->messages.count(), 0);
    }

    void userMaintenanceOpensModally()
    {
        frmAdmin* w = open();
        bool listed = false;
        // Runs while the users dialog is modal: it looks for the user list, then presses
        // cmdCommand_2, which must hide the dialog.
        m_modal->step = [&](QDialog& users) {
            listed = users.findChild<QWidget*>("lvwUsers") != nullptr;
            auto* done = users.findChild<QPushButton*>("cmdCommand_2");
            QVERIFY(done);
            done->click();
            QVERIFY(!users.isVisible());
        };
        w->mnuAdminUsers->trigger();
        QCOMPARE(m_modal->seen.size(), 1);
        QCOMPARE(m_modal->seen.first().objectName, QString("frmUsers"));
        QCOMPARE(m_modal->seen.first().parent, w);
        QVERIFY(listed);
        QVERIFY(w->isVisible());
        QCOMPARE(m_fakes->messages.count(), 0);
    }

    void linkProgramsGetTheCommandLine_data()
    {
        QTest::addColumn<QString>("buttonName");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("arguments");
        // The prefix is joined to the data source name with both of the name's blanks kept, giving
        // the prefix, a blank, the name and a trailing blank.
        QTest::newRow("customers") << "cmdGMCust" << "syncrow" << QStringList{"BULK: TorvanDemo "};
        QTest::newRow("Xw quotes") << "cmdGMXw" << "syncrow" << QStringList{"Xw: TorvanDemo "};
        QTest::newRow("ZARN quotes") << "cmdGMZARN" << "syncrow" << QStringList{"ZARN: TorvanDemo "};
        // The ini program gets no arguments.
        QTest::newRow("ini files") << "cmdINI" << "Konfa" << QStringList{};
    }
    void linkProgramsGetTheCommandLine()
    {
        QFETCH(QString, buttonName);
        QFETCH(QString, file);
        QFETCH(QStringList, arguments);
        frmAdmin* w = open();
        button(w, buttonName)->click();
        QCOMPARE(m_fakes->messages.count(), 0);
        QCOMPARE(m_fakes->starter.started().size(), 1);
        QCOMPARE(m_fakes->starter.started().first().program, m_folder->file(file));
        QCOMPARE(m_fakes->starter.started().first().arguments, arguments);
        QVERIFY(w->isVisible());
    }

    void missingLinkProgramIsReported_data()
    {
        QTest::addColumn<QString>("buttonName");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("expectedPath");
        QTest::addColumn<QString>("title");
        // The path reported missing differs from the removed file name in its case, so the window
        // looks for that spelling.
        QTest::newRow("customers") << "cmdGMCust" << "syncrow" << "Syncrow" << "ERROR -- Running Syncrow...";
        QTest::newRow("Xw quotes") << "cmdGMXw" << "syncrow" << "Syncrow" << "ERROR -- Running Syncrow...";
        QTest::newRow("ZARN quotes") << "cmdGMZARN" << "syncrow" << "Syncrow" << "ERROR -- Running Syncrow...";
        QTest::newRow("ini files") << "cmdINI" << "Konfa" << "Konfa" << "ERROR -- Running Konfa...";
    }
    void missingLinkProgramIsReported()
    {
        QFETCH(QString, buttonName);
        QFETCH(QString, file);
        QFETCH(QString, expectedPath);
        QFETCH(QString, title);
        m_folder->remove(file);
        frmAdmin* w = open();
        button(w, buttonName)->click();
        // Exactly one box, carrying the number 53, the full path looked for and the program title
        // as source, and no program starts.
        XW_COMPARE_BOXES(m_fakes->messages,
                         {{"Number:= 53  Description:= File not found: " + m_folder->file(expectedPath)
                               + "\nSource:= TorvanSuite",
                           Buttons::Ok, Icon::None, title}});
        QVERIFY(m_fakes->starter.started().isEmpty());
        // Still usable: the program arrives and the same button starts it.
        QVERIFY(w->isVisible());
        // Putting the file back lets the same button start it; the box count stays at the one from
        // before.
        m_folder->add(file);
        button(w, buttonName)->click();
        QCOMPARE(m_fakes->starter.started().size(), 1);
        QCOMPARE(m_fakes->messages.count(), 1);
    }

    void quitAndEscCloseTheWindow_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Quit") << false;
        QTest::newRow("Esc") << true;
    }
    void quitAndEscCloseTheWindow()
    {
        QFETCH(bool, escape);
        frmAdmin* w = open();
        // Escape closes the window from a focused link button too.
        if (escape)
            QTest::keyClick(w->cmdGMXw, Qt::Key_Escape);
        else
            w->cmdExit->click();
        QVERIFY(!w->isVisible());
        // Closing starts no program and shows no box.
        QVERIFY(m_fakes->starter.starts().isEmpty());
        QCOMPARE(m_fakes->messages.count(), 0);
    }
};

XW_TEST_MAIN(tst_frmAdmin, true)
#include "tst_frmAdmin.moc"
