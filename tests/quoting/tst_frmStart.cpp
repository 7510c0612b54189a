// The start window: price-data age, menus and their gating, the day's notices, and the entries.
#include "QuotingFixture.h"

#include "ContextIDs.h"
#include "XwSettings.h"
#include "fakes/ScopedFakes.h"
#include "frmHelp.h"
#include "frmStart.h"
#include "platform/Folders.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTextBrowser>

using platform::Answer;
using platform::Icon;

class tst_frmStart : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    // Holds small executable stubs. The program folder is pointed here, so started programs
    // resolve to these files.
    QTemporaryDir m_programs;
    std::unique_ptr<TestDatabase> m_db;
    // A handle to the test database's connection. It is used to seed price dates, proposals and
    // appointments before load().
    QSqlDatabase m_conn;
    std::unique_ptr<fakes::ScopedFakes> m_fakes;
    std::unique_ptr<qt::StandIns> m_standIns;

    // Dates come from the fake clock, so every date-based setup and expected message agree on one
    // "today".
    QDate today() const { return m_fakes->clock.today(); }

    // The window is adopted into the registry before Form_Load runs, and Form_Load is called
    // directly instead of through showing the window.
    frmStart* load()
    {
        auto* w = new frmStart;
        XwWindows::adopt(XwWindows::Window::frmStart, w);
        w->Form_Load();
        return w;
    }

    void addProgram(const QString& name)
    {
        // Writes a one-line shell script and gives its owner execute permission, so the file
        // counts as a runnable program. QVERIFY in a void helper only leaves the helper if the
        // open fails.
        QFile f(m_programs.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Looks up an action by object name and returns null if the window has none by that name.
    static QAction* action(frmStart* w, const char* name) { return w->findChild<QAction*>(name); }

private slots:
    void initTestCase()
    {
        qt::useOwnHome(m_home);
        Xwdeclr::RegisterWindows();
        platform::setProgramFolder(m_programs.path());
        // These four stubs are the programs the maintenance and word-processor tests expect to be
        // started.
        for (const char* p : {"Xweditor", "clientbook", "Rigwell", "ownwp"})
            addProgram(p);
    }

    void init()
    {
        qt::clearSettings();
        m_db = std::make_unique<TestDatabase>();
        m_conn = m_db->open();
        m_fakes = std::make_unique<fakes::ScopedFakes>();
        m_standIns = std::make_unique<qt::StandIns>();
        Xwdeclr::reset();
        Xwdeclr::UserIsAdmin = true;
        Xwdeclr::DsnName = m_db->dsn();
        // A price date ten days back keeps Form_Load from showing any data-age warning unless a
        // test moves it.
        qt::setPriceDate(m_conn, today().addDays(-10));
        XwWindows::clearShownLog();
    }

    void cleanup()
    {
        // The connection handle is released first, and the program is ended, before the database
        // it points into is destroyed.
        m_conn = QSqlDatabase();
        qt::endProgram();
        m_standIns.reset();
        m_fakes.reset();
        m_db.reset();
    }

    void priceDataAge_data()
    {
        // Age is the price date's distance from today in days. Warnings begin at 90, and new
        // quotes stop after 120.
        QTest::addColumn<int>("age");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("newQuote");
        QTest::newRow("89 days") << 89 << QString() << true;
        // The days left are 120 minus the age: 90 days gives 30 and 120 gives 0.
        QTest::newRow("90 days")
            << 90
            << "Vi Doza database is out of date\n\nParts prices subject to change\nQuotes can be generated for the next 30 days"
            << true;
        QTest::newRow("120 days")
            << 120
            << "Vi Doza database is out of date\n\nParts prices subject to change\nQuotes can be generated for the next 0 days"
            << true;
        // Past 120 days the message changes and the new-quote button is disabled.
        QTest::newRow("121 days") << 121 << "Vi Doza database is out of date\n\nNew Quotes can not be generated" << false;
    }

    void priceDataAge()
    {
        QFETCH(int, age);
        QFETCH(QString, message);
        QFETCH(bool, newQuote);
        // frmCustFind is registered because the new-quote button is gated on that window being
        // registered.
        m_standIns->add(XwWindows::Window::frmCustFind);
        qt::setPriceDate(m_conn, today().addDays(-age));
        // An empty Update.log is created so the test can see which cases delete it.
        QFile log(platform::dataFile("Update.log"));
        QDir().mkpath(QFileInfo(log).path());
        QVERIFY(log.open(QIODevice::WriteOnly));
        log.close();

        frmStart* w = load();
        QCOMPARE(m_fakes->messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty())
            QCOMPARE(m_fakes->messages.last().icon, Icon::None);
        QVERIFY(w->cmdQuote->isVisible());
        QCOMPARE(w->cmdQuote->isEnabled(), newQuote);
        // The warning throws the update log away; nothing else touches it.
        QCOMPARE(QFile::exists(platform::dataFile("Update.log")), !(age >= 90 && age <= 120));
        QCOMPARE(Xwdeclr::DataVersion, QString("U.S."));
        QVERIFY(w->mnuDatabase->menuAction()->isEnabled());
    }

    // Emptying TempData leaves no pricing row. Form_Load must report it with a critical message,
    // end the program, close the program connection and delete the window once events settle.
    void missingPriceDataEndsTheProgram()
    {
        db::exec(m_conn, db::sqlText(m_conn, "DELETE FROM {TempData}"));
        QPointer<frmStart> w = load();
        QCOMPARE(m_fakes->messages.texts(), QStringList{"Cannot find Pricing information in table TempData"});
        QCOMPARE(m_fakes->messages.last().icon, Icon::Critical);
        QVERIFY(Xwdeclr::ProgramEnded());
        QVERIFY(!db::programConnection().isOpen());
        qt::settle();
        QVERIFY(!w);
    }

    void menusForAdministratorsOnly_data()
    {
        QTest::addColumn<bool>("admin");
        QTest::newRow("administrator") << true;
        QTest::newRow("not an administrator") << false;
    }

    void menusForAdministratorsOnly()
    {
        QFETCH(bool, admin);
        for (const frmStart::WindowEntry& e : frmStart::windowEntries())
            if (!XwWindows::isRegistered(e.window))
                m_standIns->add(e.window);
        Xwdeclr::UserIsAdmin = admin;
        frmStart* w = load();
        for (QMenu* m : {w->mnuDatabase, w->mnuProposal, w->mnuCalendar, w->mnuLookup, w->mnuDlrPrograms, w->mnuHelp})
            QVERIFY2(m->menuAction()->isEnabled(), qPrintable(m->title()));
        // Only the Options menu and the dealer entry follow the admin flag; the rest stay enabled
        // either way.
        QCOMPARE(w->mnuOptions->menuAction()->isEnabled(), admin);
        QCOMPARE(w->mnuDealer->isEnabled(), admin);
        for (QAction* a : {w->mnuMaintCustomers, w->mnuEditJobs, w->mnuCustJob, w->mnuRecall, w->mnuReports, w->mnuOEM,
                           w->mnuCalProposals})
            QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));
        QVERIFY(w->cmdQuote->isEnabled());
    }

    // Every entry of windowEntries must be enabled exactly when its window is registered. The
    // property lookup reads "enabled" from both actions and widgets.
    void entriesWaitForTheirWindows()
    {
        frmStart* w = load();
        QStringList missing;
        for (const frmStart::WindowEntry& e : frmStart::windowEntries()) {
            auto* entry = w->findChild<QObject*>(e.action);
            QVERIFY2(entry, e.action);
            const bool enabled = entry->property("enabled").toBool();
            QVERIFY2(enabled == XwWindows::isRegistered(e.window), e.action);
            // Only disabled actions are collected, leaving out the two windows named here, to
            // serve as the late-arriving window below.
            if (!enabled && qobject_cast<QAction*>(entry) && e.window != XwWindows::Window::frmPMPartList &&
                e.window != XwWindows::Window::frmReportWizard)
                missing << e.action;
        }
        // The core's own windows are there from the start.
        QVERIFY(w->mnuPrgSettings->isEnabled());
        QVERIFY(w->mnuAbout->isEnabled());
        QVERIFY(w->mnuMaintCustomers->isEnabled());
        // If every window is registered, no entry is disabled and there is nothing left to test
        // here.
        if (missing.isEmpty())
            return; // every window has landed

        // A window that lands later enables its entry.
        auto* entry = w->findChild<QAction*>(missing.first());
        // Finds the window that belongs to the first missing action. The frmCustFind fallback is
        // not reached, because the name came from the same list.
        const XwWindows::Window window = [&] {
            for (const frmStart::WindowEntry& e : frmStart::windowEntries())
                if (missing.first() == e.action)
                    return e.window;
            return XwWindows::Window::frmCustFind;
        }();
        m_standIns->add(window);
        // refreshWindowEntries rereads the registry, so an entry whose window was registered after
        // load becomes enabled without reloading frmStart.
        w->refreshWindowEntries();
        QVERIFY(entry->isEnabled());
        entry->trigger();
        QCOMPARE(XwWindows::shownLog(), QStringList{XwWindows::nameOf(window)});
        QVERIFY(XwWindows::loaded(window)->isVisible());
    }

    void notices_data()
    {
        // openDays is the stored OpenDays setting: a proposal counts as old when it was created
        // before midnight today minus that many days.
        QTest::addColumn<QString>("openDays");
        QTest::addColumn<QString>("expected");
        // At 30 days proposals 1 and 2 are old, and proposal 3, exactly on the cutoff, is not. At
        // 10 days proposals 3 and 4 (12 days) join them, giving 4.
        QTest::newRow("30 days") << "30"
                                 << "You have 2 open proposals over 30 days old\n\n"
                                    "You have 2 follow-ups due today\n\n"
                                    "You have 2 personal appointments today\n\n";
        QTest::newRow("10 days") << "10"
                                 << "You have 4 open proposals over 10 days old\n\n"
                                    "You have 2 follow-ups due today\n\n"
                                    "You have 2 personal appointments today\n\n";
    }

    void notices()
    {
        QFETCH(QString, openDays);
        QFETCH(QString, expected);
        XwSettings::save(XwSettings::OpenDays, openDays);
        const QDateTime midnight(today(), QTime(0, 0));
        // Follow-up dates of proposals 1 to 4 lie a week ahead, so those proposals add nothing to
        // the follow-ups due today.
        const QDateTime later = midnight.addDays(7);
        // Open proposals: before the 30-day cutoff (two), on it (not old), well within (old only at 10 days).
        qt::addProposal(m_conn, "1", midnight.addDays(-31), later, 0);
        qt::addProposal(m_conn, "2", midnight.addDays(-30).addSecs(-1), later, 0);
        qt::addProposal(m_conn, "3", midnight.addDays(-30), later, 0);
        qt::addProposal(m_conn, "4", midnight.addDays(-12), later, 0);
        // Closed proposals count for nothing.
        qt::addProposal(m_conn, "5", midnight.addDays(-300), midnight, 3);
        // Follow-ups within today, from 00:00 to 23:59:59, and not beside it.
        qt::addProposal(m_conn, "6", midnight.addDays(-2), midnight, 0);
        qt::addProposal(m_conn, "7", midnight.addDays(-2), midnight.addSecs(86399), 0);
        // Follow-ups one second before today and exactly at tomorrow's midnight are outside today.
        // Only 6 and 7 count, giving 2.
        qt::addProposal(m_conn, "8", midnight.addDays(-2), midnight.addSecs(-1), 0);
        qt::addProposal(m_conn, "9", midnight.addDays(-2), midnight.addDays(1), 0);
        qt::addAppointment(m_conn, today(), "8:00 AM");
        qt::addAppointment(m_conn, today(), "4:30 PM");
        // Appointments yesterday and tomorrow are ignored, leaving the two of today.
        qt::addAppointment(m_conn, today().addDays(-1));
        qt::addAppointment(m_conn, today().addDays(1));

        frmStart* w = load();
        QCOMPARE(m_fakes->messages.texts(), QStringList{expected});
        QCOMPARE(m_fakes->messages.last().title, QString("Appointments located"));
        QCOMPARE(m_fakes->messages.last().icon, Icon::Information);
        // oldProposals reports whether the old-proposal count was above zero when the notice was
        // made.
        QVERIFY(w->oldProposals());
    }

    void noNoticeWhenSwitchedOffOrNothingFound_data()
    {
        QTest::addColumn<QString>("notify");
        QTest::addColumn<bool>("data");
        // The notify setting is compared case-sensitively: lower-case "on" counts as off.
        QTest::newRow("lower-case on") << "on" << true;
        QTest::newRow("OFF") << "OFF" << true;
        QTest::newRow("ON, nothing due") << "ON" << false;
    }

    void noNoticeWhenSwitchedOffOrNothingFound()
    {
        QFETCH(QString, notify);
        QFETCH(bool, data);
        XwSettings::save(XwSettings::FollowupNotify, notify);
        if (data) {
            // The one proposal is 90 days old with a follow-up today, so with notices on it would
            // have produced a notice.
            qt::addProposal(m_conn, "1", QDateTime(today().addDays(-90), QTime(9, 0)), QDateTime(today(), QTime(10, 0)), 0);
            qt::addAppointment(m_conn, today());
        }
        frmStart* w = load();
        QCOMPARE(m_fakes->messages.count(), 0);
        QVERIFY(!w->oldProposals());
    }

    void pswdNoRunsTheMenusAgain()
    {
        // With Pswd set to "No", the expected list holds the same appointment notice twice,
        // showing that loading runs the notice step a second time.
        XwSettings::save(XwSettings::Pswd, "No");
        qt::addAppointment(m_conn, today());
        load();
        QCOMPARE(m_fakes->messages.texts(),
                 QStringList({"You have 1 personal appointments today\n\n", "You have 1 personal appointments today\n\n"}));
    }

    void dealerPrograms()
    {
        // A dealer program line is either a plain command or "name@command". Program(0) has no
        // '@', so its whole text is the menu caption.
        XwSettings::save(XwSettings::Program(0), "/bin/echo hello");
        XwSettings::save(XwSettings::Program(3), "Calculator@" + m_programs.filePath("ownwp") + " --x@y");
        frmStart* w = load();
        // Twenty entries, two per program line: entries 2i and 2i+1 are Program(i)'s separator and
        // item. Program(3) therefore uses entries 6 and 7, and unset lines stay hidden.
        QCOMPARE(w->mnuUsrPrg.size(), 20);
        QVERIFY(w->mnuUsrPrg[0]->isVisible() && w->mnuUsrPrg[0]->isSeparator());
        QCOMPARE(w->mnuUsrPrg[1]->text(), QString("/bin/echo hello"));
        QVERIFY(w->mnuUsrPrg[6]->isVisible() && w->mnuUsrPrg[6]->isSeparator());
        QCOMPARE(w->mnuUsrPrg[7]->text(), QString("Calculator"));
        for (int i : {2, 3, 4, 5, 8, 9, 19})
            QVERIFY(!w->mnuUsrPrg[i]->isVisible());

        // The name before the first '@' is the caption, and the command after it is split at
        // spaces into program and arguments. A later '@', as in "--x@y", stays inside the
        // argument.
        w->mnuUsrPrg[7]->trigger();
        QCOMPARE(m_fakes->starter.starts().size(), 1);
        QCOMPARE(m_fakes->starter.starts()[0].program, m_programs.filePath("ownwp"));
        QCOMPARE(m_fakes->starter.starts()[0].arguments, QStringList{"--x@y"});
        w->mnuUsrPrg[1]->trigger();
        QCOMPARE(m_fakes->starter.started().last().program, QString("/bin/echo"));
        QCOMPARE(m_fakes->starter.started().last().arguments, QStringList{"hello"});
        // A program that does not start is passed over in silence.
        XwSettings::save(XwSettings::Program(0), "/no/such/program");
        // GetUserPrograms rereads the settings, so the changed Program(0) takes effect without
        // reloading the window.
        w->GetUserPrograms();
        w->mnuUsrPrg[1]->trigger();
        // starts() records every attempt with whether it succeeded. A failed start shows no
        // message.
        QVERIFY(!m_fakes->starter.starts().last().ok);
        QCOMPARE(m_fakes->messages.count(), 0);
    }

    void wordProcessor_data()
    {
        QTest::addColumn<QString>("xwwp");
        QTest::addColumn<QString>("wploc");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("programs");
        const QString editor = "Xweditor";
        // XwWP "Yes" always starts the built-in editor, Xweditor.
        QTest::newRow("the letter editor") << "Yes" << "" << QStringList{} << QStringList{editor};
        // With "No" and no path stored, a message explains the fallback to the built-in editor. A
        // path that does not exist falls back silently.
        QTest::newRow("own, none set")
            << "No" << "" << QStringList{"Unable to start User Defined word processor\n\nStarting Vi Doza word processor"}
            << QStringList{editor};
        QTest::newRow("own") << "No" << "ownwp --new" << QStringList{} << QStringList{"ownwp"};
        QTest::newRow("own, missing") << "No" << "/no/such/wp" << QStringList{} << QStringList{editor};
    }

    void wordProcessor()
    {
        QFETCH(QString, xwwp);
        QFETCH(QString, wploc);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, programs);
        XwSettings::save(XwSettings::XwWP, xwwp);
        // "ownwp --new" is turned into a path inside the program folder, with the text after the
        // space still attached. Only the started program's file name is compared.
        XwSettings::save(XwSettings::WPLoc, wploc.startsWith("ownwp") ? m_programs.filePath(wploc) : wploc);
        frmStart* w = load();
        // Both the word processor entry and MnuPropRpt must behave identically, so each is
        // triggered with fresh recordings.
        for (QAction* entry : {w->mnuWordProc, w->MnuPropRpt}) {
            m_fakes->messages.clear();
            m_fakes->starter.clear();
            entry->trigger();
            QCOMPARE(m_fakes->messages.texts(), messages);
            QStringList started;
            for (const auto& s : m_fakes->starter.started())
                started << QFileInfo(s.program).fileName();
            QCOMPARE(started, programs);
            if (programs == QStringList{"Xweditor"})
                QCOMPARE(m_fakes->starter.started()[0].arguments, QStringList{m_db->dsn()});
        }
    }

    // The customer entry starts the clientbook stub, and the trucks entry starts Rigwell with the
    // DSN as its argument.
    void maintenancePrograms()
    {
        frmStart* w = load();
        w->mnuMaintCustomers->trigger();
        w->mnuMaintTrucks->trigger();
        QCOMPARE(m_fakes->starter.started().size(), 2);
        QCOMPARE(QFileInfo(m_fakes->starter.started()[0].program).fileName(), QString("clientbook"));
        QCOMPARE(QFileInfo(m_fakes->starter.started()[1].program).fileName(), QString("Rigwell"));
        QCOMPARE(m_fakes->starter.started()[1].arguments, QStringList{m_db->dsn()});
        QCOMPARE(m_fakes->messages.count(), 0);
    }

    void openingTheProposalsMenuKeepsTheProposal()
    {
        m_standIns->add(XwWindows::Window::frmQuoteSel);
        frmStart* w = load();
        Xwdeclr::ProposalJobs.resize(4);
        Xwdeclr::CustomerName = "Being quoted";
        // The signal is emitted directly, as the menu would emit it on opening. Opening the menu
        // must leave the current proposal's state untouched.
        emit w->mnuProposal->aboutToShow();
        QCOMPARE(Xwdeclr::ProposalJobs.size(), size_t(4));
        QCOMPARE(Xwdeclr::CustomerName, QString("Being quoted"));
        // Recalling another proposal is what replaces it.
        w->mnuRecall->trigger();
        // Recall resets the proposal state: two job slots, no customer, account "00000000". It
        // then shows frmQuoteSel.
        QCOMPARE(Xwdeclr::ProposalJobs.size(), size_t(2));
        QCOMPARE(Xwdeclr::CustomerName, QString());
        QCOMPARE(Xwdeclr::AccountNumber, QString("00000000"));
        QCOMPARE(XwWindows::shownLog(), QStringList{"frmQuoteSel"});
    }

    void recallShowsExpiredProposalsAfterTheNotice()
    {
        m_standIns->add(XwWindows::Window::frmQuoteSel);
        // A proposal created 90 days ago makes loading set oldProposals. Recall then calls the
        // selection window's expired-proposal link once.
        qt::addProposal(m_conn, "1", QDateTime(today().addDays(-90), QTime(9, 0)), QDateTime(today().addDays(9), QTime(9, 0)), 0);
        frmStart* w = load();
        QVERIFY(w->oldProposals());
        w->mnuRecall->trigger();
        QCOMPARE(static_cast<qt::StandIn*>(XwWindows::loaded(XwWindows::Window::frmQuoteSel))->expiredCalls, 1);
    }

    void windowsAreAskedThroughTheirLinks()
    {
        m_standIns->add(XwWindows::Window::frmTruckData);
        Xwdeclr::ShowTruckData();
        QCOMPARE(static_cast<qt::StandIn*>(XwWindows::loaded(XwWindows::Window::frmTruckData))->truckCalls, 1);
        QCOMPARE(XwWindows::shownLog(), QStringList{"frmTruckData"});
    }

    void windowWithoutItsLinkFailsLoudly()
    {
        // A window that offers not what its caller needs is a fault that must not pass unseen.
        m_standIns->addLinkless(XwWindows::Window::frmStatusGraph);
        m_standIns->addLinkless(XwWindows::Window::frmF1Cal);
        frmStart* w = load();
        QVERIFY_THROWS_EXCEPTION(XwWindows::LinkMissing, w->mnuQuoteGraph_Click());
        QVERIFY_THROWS_EXCEPTION(XwWindows::LinkMissing, w->mnuCalProposals_Click());
        QVERIFY_THROWS_EXCEPTION(XwWindows::LinkMissing, XwWindows::loadAs<TruckDataLink>(XwWindows::Window::frmStatusGraph));
    }

    // Starting a new quote clears the customer and quote key, resets price factor to 1 and travel
    // to 0, and keeps the labor rate and mark-up. The job list goes back to two slots before
    // frmCustFind is shown.
    void newQuoteStartsAnEmptyProposal()
    {
        m_standIns->add(XwWindows::Window::frmCustFind);
        frmStart* w = load();
        Xwdeclr::CustomerName = "Old";
        Xwdeclr::CurrentQuoteKey = 12;
        Xwdeclr::PriceFactor = 3;
        Xwdeclr::TravelCharge = 40;
        Xwdeclr::ZoneLaborRate = 85;
        Xwdeclr::MarkUpFactor = 1.5f;
        Xwdeclr::ProposalJobs.resize(5);
        QTest::mouseClick(w->cmdQuote, Qt::LeftButton);
        QCOMPARE(Xwdeclr::CustomerName, QString());
        QCOMPARE(Xwdeclr::CurrentQuoteKey, 0);
        QCOMPARE(Xwdeclr::PriceFactor, 1.0f);
        QCOMPARE(Xwdeclr::TravelCharge, 0.0f);
        QCOMPARE(Xwdeclr::ZoneLaborRate, 85.0f);
        QCOMPARE(Xwdeclr::MarkUpFactor, 1.5f);
        QCOMPARE(Xwdeclr::ProposalJobs.size(), size_t(2));
        QCOMPARE(XwWindows::shownLog(), QStringList{"frmCustFind"});
    }

    void lookupEntries()
    {
        m_standIns->add(XwWindows::Window::frmOEMparts, [](qt::StandIn* w) {
            auto* copy = new QPushButton("&Copy to Order", w);
            copy->setObjectName("cmdCopy");
        });
        m_standIns->add(XwWindows::Window::frmVKT);
        m_standIns->add(XwWindows::Window::frmReman);
        m_standIns->add(XwWindows::Window::frmF1Cal);
        frmStart* w = load();
        w->mnuOEM->trigger();
        QVERIFY(XwWindows::loaded(XwWindows::Window::frmOEMparts)->findChild<QWidget*>("cmdCopy")->isHidden());
        Xwdeclr::AccountNumber = "C1";
        w->mnuVKT->trigger();
        // Opening the VKT and Reman lookups clears the account number each time, so each is primed
        // with "C1" first.
        QCOMPARE(Xwdeclr::AccountNumber, QString());
        Xwdeclr::AccountNumber = "C1";
        w->mnuReman->trigger();
        QCOMPARE(Xwdeclr::AccountNumber, QString());
        w->mnuCalProposals->trigger();
        // The calendar entry opens frmF1Cal with its OpenStatus property set to true.
        QCOMPARE(XwWindows::loaded(XwWindows::Window::frmF1Cal)->property("OpenStatus").toBool(), true);
        QCOMPARE(XwWindows::shownLog(), QStringList({"frmOEMparts", "frmVKT", "frmReman", "frmF1Cal"}));
    }

    void statusGraphGoesWhenThereIsNothingToGraph_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("shown");
        QTest::newRow("nothing") << 1 << false;
        QTest::newRow("proposals") << 4 << true;
    }

    void statusGraphGoesWhenThereIsNothingToGraph()
    {
        QFETCH(int, rows);
        QFETCH(bool, shown);
        m_standIns->add(XwWindows::Window::frmStatusGraph, [rows](qt::StandIn* w) { w->GridRows = rows; });
        frmStart* w = load();
        w->mnuQuoteGraph->trigger();
        qt::settle();
        QCOMPARE(XwWindows::loaded(XwWindows::Window::frmStatusGraph) != nullptr, shown);
    }

    void databaseVersion()
    {
        // Data from 2004-03-15 expires 90 days later on 6/13/2004, and quotes end 120 days later
        // on 7/13/2004. These match the thresholds in priceDataAge.
        qt::setPriceDate(m_conn, QDate(2004, 3, 15), "U.S.");
        m_fakes->clock.set(QDateTime(QDate(2004, 4, 1), QTime(9, 0)));
        frmStart* w = load();
        w->mnuDBversion->trigger();
        QCOMPARE(m_fakes->messages.last().text,
                 QString("Database:  U.S. Version\n\nData expires on  6/13/2004\nLast Quote Date  7/13/2004"));
        QCOMPARE(m_fakes->messages.last().title, QString("Database Versions"));
        QCOMPARE(m_fakes->messages.last().icon, Icon::Information);
    }

    void printerInformation()
    {
        frmStart* w = load();
        w->mnuPrinter->trigger();
        // The printer message is split into non-empty lines. Its values come from the recording
        // printer the fakes supply.
        const QStringList lines = m_fakes->messages.last().text.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.first(), QString("Printer device name = Recording"));
        QVERIFY(lines.contains("Printer Color mode = Color"));
        QVERIFY(lines.contains("Printer Horizontal DPI = 1200"));
        QCOMPARE(lines.last(), QString("Printer Orientation = Portrait"));
        QCOMPARE(m_fakes->messages.last().title, QString("Printer Information"));
    }

    void acknowledgementNeedsItsOrder()
    {
        frmStart* w = load();
        // The first three double-clicks are in the wrong order and show nothing. The next three,
        // lblInfo then imgXw then imgFork, show the message and reset the step counter to 0.
        QTest::mouseDClick(w->imgXw, Qt::LeftButton);
        QTest::mouseDClick(w->lblInfo, Qt::LeftButton);
        QTest::mouseDClick(w->imgFork, Qt::LeftButton);
        QCOMPARE(m_fakes->messages.count(), 0);
        QTest::mouseDClick(w->lblInfo, Qt::LeftButton);
        QTest::mouseDClick(w->imgXw, Qt::LeftButton);
        QTest::mouseDClick(w->imgFork, Qt::LeftButton);
        QCOMPARE(m_fakes->messages.count(), 1);
        QVERIFY(m_fakes->messages.last().text.startsWith("Vi Doza was written for"));
        QCOMPARE(w->acknowledgementStep(), 0);
    }

    void forksRiseAndComeDown()
    {
        frmStart* w = load();
        const QImage down = w->imgFork->pixmap().toImage();
        // '+' pressed on cmdExit raises the forks and shows the password box. The height changes
        // at once, while the picture keeps moving until forksMoving is false, so the test polls
        // for it.
        QTest::keyClick(w->cmdExit, '+');
        QVERIFY(w->txtPSWD->isVisible());
        QCOMPARE(w->imgFork->height(), 350);
        QTRY_VERIFY(!w->forksMoving());
        QCOMPARE(w->forkPosition(), QString("UP"));
        const QImage up = w->imgFork->pixmap().toImage();
        // The blade of the forks is 224 pixels higher.
        QCOMPARE(up.pixel(100, 377 - 224), down.pixel(100, 377));
        QVERIFY(up.pixel(100, 377) != down.pixel(100, 377));
        QTest::keyClick(w->txtPSWD, '-');
        QVERIFY(!w->txtPSWD->isVisible());
        QCOMPARE(w->imgFork->height(), 430);
        QTRY_VERIFY(!w->forksMoving());
        QCOMPARE(w->forkPosition(), QString("DOWN"));
        // '-' brings the forks back, and the final pixmap must equal the original image exactly.
        QCOMPARE(w->imgFork->pixmap().toImage(), down);
    }

    // The screen print is offered on the window's background only, not on its labels and
    // pictures.
    void screenPrintOfferOnTheBackgroundOnly_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("offered");
        QTest::newRow("background") << "" << true;
        QTest::newRow("version label") << "lblVers" << false;
        QTest::newRow("truck picture") << "imgTruck" << false;
        QTest::newRow("decoration") << "Picture1" << false;
    }

    void screenPrintOfferOnTheBackgroundOnly()
    {
        QFETCH(QString, target);
        QFETCH(bool, offered);
        frmStart* w = load();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // The setting is saved after loading, and the message count is taken as a baseline, so
        // notices shown by Form_Load are not counted.
        XwSettings::save(XwSettings::ScreenPrint, "enabled");
        const int before = m_fakes->messages.count();
        m_fakes->messages.answer(Answer::No);
        if (target.isEmpty())
            QTest::mouseDClick(w, Qt::LeftButton, {}, QPoint(2, 2));
        else
            QTest::mouseDClick(w->findChild<QWidget*>(target), Qt::LeftButton, {}, QPoint(3, 3));
        QCOMPARE(m_fakes->messages.count() - before, offered ? 1 : 0);
    }

    void helpFromTheMenus()
    {
        frmStart* w = load();
        w->mnuUsrHelp->trigger();
        QVERIFY(ContextIDs::helpWindow() && ContextIDs::helpWindow()->isVisible());
        // The user help entry opens the help window at topic 4270 with the title shown here.
        QCOMPARE(ContextIDs::helpWindow()->currentTopic(), 4270);
        QCOMPARE(ContextIDs::helpWindow()->currentTitle(), QString("Setting up the dealer programs and the program options"));
        w->mnuContents->trigger();
        QCOMPARE(ContextIDs::helpWindow()->currentTitle(), QString("Vi Doza Help Contents"));
        w->cmdSearch->trigger();
        QCOMPARE(ContextIDs::helpWindow()->focusWidget(), ContextIDs::helpWindow()->txtSearch);
        // The start window is recorded as the help window's owner, which is why unloading it also
        // closes help.
        QCOMPARE(ContextIDs::helpOwner(), w);
        // Closing the start window closes the help window.
        XwWindows::unload(XwWindows::Window::frmStart);
        qt::settle();
        QVERIFY(!ContextIDs::helpWindow());
    }

    void escEndsTheProgram()
    {
        frmStart* w = load();
        // Esc, even with focus on a picture, ends the program and closes the program connection.
        QTest::keyClick(w->imgXw, Qt::Key_Escape);
        QVERIFY(Xwdeclr::ProgramEnded());
        QVERIFY(!db::programConnection().isOpen());
    }

    // Esc on an open menu closes the menu and nothing else; the next Esc is the window's.
    void escOnAnOpenMenuClosesOnlyTheMenu()
    {
        frmStart* w = load();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // The menu is opened by hand at a point inside the window, and the test polls until it is
        // visible before sending Esc to the menu.
        w->mnuDatabase->popup(w->mapToGlobal(QPoint(20, 20)));
        QTRY_VERIFY(w->mnuDatabase->isVisible());
        QTest::keyClick(w->mnuDatabase, Qt::Key_Escape);
        QTRY_VERIFY(!w->mnuDatabase->isVisible());
        QVERIFY(!Xwdeclr::ProgramEnded());
        QVERIFY(db::programConnection().isOpen());
        // Once the menu is closed, Esc on the window's button ends the program.
        QTest::keyClick(w->cmdExit, Qt::Key_Escape);
        QVERIFY(Xwdeclr::ProgramEnded());
    }
};

XW_TEST_MAIN(tst_frmStart, true)
#include "tst_frmStart.moc"
