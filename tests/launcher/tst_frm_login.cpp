/*
 * Drives the log-in window through its widgets against a seeded users table, while fakes record
 * message boxes and program starts. Each test checks what an outcome leaves behind: the boxes
 * shown, the programs started and their arguments, the launcher's shared connection, and whether
 * the window unloaded. initTestCase seeds the users once. init gives each test fresh fakes, a
 * program folder with the four program files and a modal-dialog recorder, and closes any
 * connection left open. Tests open a window with open(), usually fill it with logIn(), and compare
 * database errors against descriptionOfOpening() rather than fixed text.
 */
#include "TestMain.h"
#include "MessageBoxChecks.h"

#include "LauncherFixture.h"

#include "DbConnection.h"
#include "frm_login.h"

#include "LaunchTicket.h"
#include "db/DbError.h"
#include "db/Sql.h"
#include "fakes/ScopedFakes.h"
#include "platform/ProgramTitle.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

using namespace launcherfixture;
using platform::Answer;
using platform::Buttons;
using platform::Icon;

// The log-in window against a real users table; started programs and message boxes are doubles.
class tst_frm_login : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_tdb;
    // Rebuilt in init, so each test sees only its own boxes and starts; messages records and
    // answers boxes, starter records starts.
    std::unique_ptr<fakes::ScopedFakes> m_fakes;
    // Folder of the program files the launcher looks for; removing or adding a file makes a start
    // fail or succeed.
    std::unique_ptr<ProgramFolder> m_folder;
    // Records each modal dialog shown and runs step on it, so a test can end a modal loop that
    // would otherwise block logIn.
    std::unique_ptr<ModalRecorder> m_modal;
    // Owns the window under test; cleanup resets it first, before the doubles it used.
    std::unique_ptr<frm_login> m_window;

    // Replaces any earlier window; commandLine is passed as given, so blanks around it reach the
    // window.
    frm_login* open(const QString& commandLine)
    {
        m_window = std::make_unique<frm_login>(commandLine);
        m_window->show();
        return m_window.get();
    }

    // Types as a person would and presses OK.
    void logIn(frm_login* w, const QString& login, const QString& password, const QString& app)
    {
        // Clearing first lets a second call on the same window type into empty fields rather than
        // appending.
        w->txt_login->clear();
        w->txt_pwd->clear();
        QTest::keyClicks(w->txt_login, login);
        QTest::keyClicks(w->txt_pwd, password);
        // findText returns -1 for an empty or unknown name, leaving nothing chosen; the check
        // below fails only when a non-empty name is missing from the list.
        w->cmbApp->setCurrentIndex(w->cmbApp->findText(app));
        QVERIFY(app.isEmpty() || w->cmbApp->currentIndex() >= 0);
        QTest::mouseClick(w->cmd_OK, Qt::LeftButton);
    }

    // Opens a throwaway connection only to learn the text the database layer gives for this data
    // source; empty means it opened. Tests compare against this because the text depends on the
    // driver.
    QString descriptionOfOpening(const QString& dsn)
    {
        try {
            db::openInstallationConnection(dsn, "probe");
        } catch (const db::DbError& e) {
            return e.description();
        }
        // Reached only when opening succeeded; closing the probe keeps it from lingering beside
        // the launcher's own connection.
        db::closeConnection("probe");
        return {};
    }

private slots:
    void initTestCase()
    {
        // Set before any window, so every box caption compares against a known title.
        platform::setProgramTitle("TorvanSuite");
        m_tdb = std::make_unique<TestDatabase>();
        {
            // The handle lives only in this block, so it is gone before the named connection is
            // closed.
            QSqlDatabase seed = m_tdb->open("seed");
            // A right of 1 grants; the users below add a quote in the log-in, right 0, a right
            // with no value, right 2 and an empty password.
            const QVariantMap programs{{"zarn", 1}, {"kirb", 1}, {"kelda", 1}, {"xwplus", 1}};
            addUser(seed, "admin", "Admin", "root", {{"admin", 1}});
            addUser(seed, "alice", "Alice", "Secret", programs);
            addUser(seed, "o'neil", "Oneil", "pw", {{"xwplus", 1}});
            addUser(seed, "zero", "Zero", "pw", {{"xwplus", 0}});
            addUser(seed, "nullr", "Nullr", "pw", {{"xwplus", QVariant()}});
            addUser(seed, "two", "Two", "pw", {{"xwplus", 2}});
            addUser(seed, "empty", "Empty", "", {{"xwplus", 1}});
        }
        db::closeConnection("seed");
    }

    void init()
    {
        m_fakes = std::make_unique<fakes::ScopedFakes>();
        m_folder = std::make_unique<ProgramFolder>(QStringList{"zarn", "kirb", "kelda", "xwplus"});
        m_modal = std::make_unique<ModalRecorder>();
        // Every test starts without a launcher connection, so the checks on the connection see
        // only what their own window did.
        launcher::closeDbConnection();
    }

    void cleanup()
    {
        // Teardown runs roughly in reverse of creation, so the window is gone before the
        // connection and doubles it used.
        m_window.reset();
        m_modal.reset();
        launcher::closeDbConnection();
        m_folder.reset();
        m_fakes.reset();
    }

    void cleanupTestCase() { m_tdb.reset(); }

    void commandLineMustNameADataSource_data()
    {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<bool>("given");
        // Only a name that is empty after trimming counts as missing; blanks around a name are
        // accepted.
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blanks only") << "   " << false;
        QTest::newRow("blanks around a name") << "  TorvanDemo " << true;
    }
    void commandLineMustNameADataSource()
    {
        QFETCH(QString, commandLine);
        QFETCH(bool, given);
        // commandLineGiven raises the box itself when nothing is named; no window is opened here.
        QCOMPARE(frm_login::commandLineGiven(commandLine), given);
        if (given) {
            XW_VERIFY_NO_BOXES(m_fakes->messages);
            return;
        }
        XW_COMPARE_BOXES(m_fakes->messages,
                         {{"Make sure the DSN to which you are attempting to login is passed as a parameter.",
                           Buttons::Ok, Icon::Critical, "Invalid Parameter"}});
    }

    void startsWithNothingChosenAndNoConnection()
    {
        frm_login* w = open(m_tdb->dsn());
        QCOMPARE(w->windowTitle(), QString("Torvan Suite Login"));
        QStringList items;
        for (int i = 0; i < w->cmbApp->count(); ++i)
            items << w->cmbApp->itemText(i);
        // A fixed order with ADMIN last, and nothing preselected, so the user must choose.
        QCOMPARE(items, QStringList({"ZARN", "KIRB", "KELDA", "XWPLUS", "ADMIN"}));
        QVERIFY(!w->cmbApp->isEditable());
        QCOMPARE(w->cmbApp->currentIndex(), -1);
        QVERIFY(w->txt_login->text().isEmpty());
        QVERIFY(w->txt_pwd->text().isEmpty());
        QCOMPARE(w->txt_pwd->echoMode(), QLineEdit::Password);
        QVERIFY(w->cmd_OK->isDefault());
        // No close button, so the window ends only through its own buttons or Esc.
        QVERIFY(!(w->windowFlags() & Qt::WindowCloseButtonHint));
        // Opening the window alone does not connect; the connection is made on OK.
        QVERIFY(!launcher::DbConnection().isValid());
    }

    void okWithoutApplicationOpensNoConnection()
    {
        frm_login* w = open(m_tdb->dsn());
        QTest::keyClicks(w->txt_login, "alice");
        QTest::keyClicks(w->txt_pwd, "Secret");
        // Enter in the password box presses OK.
        QTest::keyClick(w->txt_pwd, Qt::Key_Return);
        // The choice is checked before connecting, so a missing choice never opens a connection.
        XW_COMPARE_BOXES(m_fakes->messages,
                         {{"Please select an Application to login to.", Buttons::Ok, Icon::Exclamation, "TorvanSuite"}});
        QVERIFY(!launcher::DbConnection().isValid());
        QVERIFY(!w->isUnloaded());
        QVERIFY(m_fakes->starter.starts().isEmpty());
    }

    void grantedLogInStartsTheProgram_data()
    {
        QTest::addColumn<QString>("app");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::newRow("ZARN") << "ZARN" << "zarn" << "alice" << "Secret";
        QTest::newRow("KIRB") << "KIRB" << "kirb" << "alice" << "Secret";
        QTest::newRow("KELDA") << "KELDA" << "kelda" << "alice" << "Secret";
        QTest::newRow("XWPLUS") << "XWPLUS" << "xwplus" << "alice" << "Secret";
        // Checked trimmed and without case, passed on as typed.
        QTest::newRow("blanks and case") << "XWPLUS" << "xwplus" << "  alice " << " sECRET  ";
        // A quote in the log-in must not break the lookup, and the password typed in capitals
        // still matches.
        QTest::newRow("quote in log-in") << "XWPLUS" << "xwplus" << "o'neil" << "PW";
        // Any nonzero right grants, not only 1.
        QTest::newRow("right other than 1") << "XWPLUS" << "xwplus" << "two" << "pw";
        // An empty stored password matches an empty typed one.
        QTest::newRow("empty password") << "XWPLUS" << "xwplus" << "empty" << "";
    }
    void grantedLogInStartsTheProgram()
    {
        QFETCH(QString, app);
        QFETCH(QString, file);
        QFETCH(QString, login);
        QFETCH(QString, password);
        frm_login* w = open(m_tdb->dsn());
        logIn(w, login, password, app);

        XW_VERIFY_NO_BOXES(m_fakes->messages);
        // Exactly one start per granted log-in.
        QCOMPARE(m_fakes->starter.starts().size(), 1);
        const auto start = m_fakes->starter.starts().first();
        QVERIFY(start.ok);
        QCOMPARE(start.program, m_folder->file(file));
        // The password goes to the program's standard input, "-" holds its place; xwplus gets a
        // one-time ticket for the checked log-in there instead.
        QCOMPARE(start.arguments, QStringList({login, "-", m_tdb->dsn()}));
        QVERIFY(!start.secret.isNull());
        if (app == "XWPLUS") {
            QVERIFY(start.secret != password);
            const QSqlDatabase conn = launcher::DbConnection();
            // The ticket is bound to the user's id, found by the trimmed log-in as the window
            // checks it; a log-in typed with blanks around it finds the same row.
            const int id = db::scalar(conn, db::sqlText(conn, "SELECT {ID} FROM {Users} WHERE {login} = ?"), {login.trimmed()}).toInt();
            // A ticket redeems once; the second redeem must fail, so a repeated start cannot reuse
            // it.
            QVERIFY(LaunchTicket::redeem(conn, id, start.secret));
            QVERIFY(!LaunchTicket::redeem(conn, id, start.secret));
        } else {
            QCOMPARE(start.secret, password);
        }
        // A granted start unloads and hides the window but leaves the launcher connection open.
        QVERIFY(w->isUnloaded());
        QVERIFY(!w->isVisible());
        QVERIFY(launcher::DbConnection().isOpen());
    }

    void commandLineIsUsedUntrimmed()
    {
        // The connection is asked for the name with its blanks (the driver manager here does not
        // find such a name); a granted start would pass it on unchanged as well.
        const QString commandLine = " " + m_tdb->dsn() + "  ";
        // Asked before the window opens, so the expected outcome follows this driver: either the
        // padded name opens and reaches the start unchanged, or its opening error is shown.
        const QString why = descriptionOfOpening(commandLine);
        frm_login* w = open(commandLine);
        logIn(w, "alice", "Secret", "KELDA");
        if (why.isEmpty()) {
            QCOMPARE(m_fakes->messages.count(), 0);
            QCOMPARE(m_fakes->starter.started().size(), 1);
            QCOMPARE(m_fakes->starter.started().first().arguments.last(), commandLine);
        } else {
            QCOMPARE(m_fakes->messages.count(), 1);
            QCOMPARE(m_fakes->messages.last().text, why);
            QVERIFY(!w->isUnloaded());
            // Shows that the error came from the padded name, since the bare name opens or fails
            // with another text.
            QVERIFY(why != descriptionOfOpening(m_tdb->dsn()));
        }
    }

    // A data source name with a blank could not reach xwplus whole: the log-in refuses it as it
    // refuses the characters ODBC forbids, saying why, though the data source exists, and starts
    // nothing.
    void dataSourceNameWithABlankIsRefused()
    {
        // An alias to the same test database whose name holds a blank, so the source is reachable
        // and only the name is refused.
        const QString dsn = m_tdb->addAlias(m_tdb->dsn() + "_a b");
        frm_login* w = open(dsn);
        logIn(w, "alice", "Secret", "KELDA");
        QCOMPARE(m_fakes->messages.count(), 1);
        QCOMPARE(m_fakes->messages.last().text, "The data source name \"" + dsn + "\" cannot be used.\n"
                                                "A data source name may not hold a blank or any of []{}(),;?*=!@\\");
        QCOMPARE(m_fakes->starter.started().size(), 0);
        QVERIFY(!w->isUnloaded());
    }

    void refusedLogInAsksForAnotherTry_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::addColumn<Answer>("answer");
        QTest::newRow("unknown log-in, Yes") << "nobody" << "Secret" << Answer::Yes;
        QTest::newRow("wrong password, Yes") << "alice" << "Secrets" << Answer::Yes;
        // A blank inside the password is not trimmed away, so the password still fails.
        QTest::newRow("blank inside the password, Yes") << "alice" << "Sec ret" << Answer::Yes;
        QTest::newRow("unknown log-in, No") << "nobody" << "Secret" << Answer::No;
        QTest::newRow("wrong password, No") << "alice" << "x" << Answer::No;
    }
    void refusedLogInAsksForAnotherTry()
    {
        QFETCH(QString, login);
        QFETCH(QString, password);
        QFETCH(Answer, answer);
        frm_login* w = open(m_tdb->dsn());
        // Sets the reply the fake box gives to the try-again question.
        m_fakes->messages.answer(answer);
        logIn(w, login, password, "XWPLUS");

        XW_COMPARE_BOXES(m_fakes->messages, {{"Invalid user id/password.\nDo you want to try to login again?",
                                              Buttons::YesNo, Icon::Critical, "TorvanSuite"}});
        QVERIFY(m_fakes->starter.starts().isEmpty());
        // The connection opened to check the password stays open after a refusal, whichever answer
        // is given.
        QVERIFY(launcher::DbConnection().isOpen());
        if (answer == Answer::No) {
            QVERIFY(w->isUnloaded());
            return;
        }
        QVERIFY(!w->isUnloaded());
        QVERIFY(w->isVisible());
        // Yes clears both fields but keeps the chosen program, ready for the next try.
        QVERIFY(w->txt_login->text().isEmpty());
        QVERIFY(w->txt_pwd->text().isEmpty());
        QCOMPARE(w->cmbApp->currentText(), QString("XWPLUS"));

        // The next try works in the same window.
        logIn(w, "alice", "Secret", "XWPLUS");
        QCOMPARE(m_fakes->starter.started().size(), 1);
        QVERIFY(w->isUnloaded());
    }

    void rightNotGrantedEndsTheLauncher_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("app");
        // Rights 0 and null both count as not granted; an ordinary user choosing ADMIN lacks the
        // admin right.
        QTest::newRow("right 0") << "zero" << "XWPLUS";
        QTest::newRow("right without value") << "nullr" << "XWPLUS";
        QTest::newRow("no admin right") << "alice" << "ADMIN";
    }
    void rightNotGrantedEndsTheLauncher()
    {
        QFETCH(QString, login);
        QFETCH(QString, app);
        frm_login* w = open(m_tdb->dsn());
        logIn(w, login, login == "alice" ? "Secret" : "pw", app);
        XW_COMPARE_BOXES(m_fakes->messages, {{"You are not authorized to use " + app + ".  Please see your administrator.",
                                              Buttons::Ok, Icon::Critical, "TorvanSuite"}});
        QVERIFY(w->isUnloaded());
        QVERIFY(m_fakes->starter.starts().isEmpty());
        // No administration dialog opens when the right is missing.
        QVERIFY(m_modal->seen.isEmpty());
    }

    void adminShowsAdministrationThenEnds()
    {
        frm_login* w = open(m_tdb->dsn());
        bool loginStillShown = false;
        // Runs inside the administration dialog's modal loop: it records that the log-in window is
        // still shown beneath it, then presses exit so the loop ends and logIn returns.
        m_modal->step = [&](QDialog& admin) {
            loginStillShown = w->isVisible() && !w->isUnloaded();
            auto* quit = admin.findChild<QPushButton*>("cmdExit");
            QVERIFY(quit);
            quit->click();
            QVERIFY(!admin.isVisible());
        };
        // Capitals and a trailing blank still match the admin user, because log-ins are checked
        // trimmed and without regard to case.
        logIn(w, "ADMIN ", "root", "ADMIN");
        QCOMPARE(m_modal->seen.size(), 1);
        QCOMPARE(m_modal->seen.first().objectName, QString("frmAdmin"));
        // The dialog is parented to the log-in window and is opened after the connection.
        QCOMPARE(m_modal->seen.first().parent, w);
        QVERIFY(m_modal->seen.first().connectionOpen);
        QVERIFY(loginStillShown);
        // Leaving the administration ends the launcher without starting a program or showing a
        // box.
        QVERIFY(w->isUnloaded());
        QVERIFY(m_fakes->starter.starts().isEmpty());
        QCOMPARE(m_fakes->messages.count(), 0);
    }

    void failuresAreShownAndTheWindowStays_data()
    {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<bool>("removeProgram");
        QTest::newRow("no such data source") << "xwtest_no_such_source" << false;
        QTest::newRow("database unreachable") << TestDatabase::unreachableDsn() << false;
        QTest::newRow("program file missing") << QString() << true;
    }
    void failuresAreShownAndTheWindowStays()
    {
        QFETCH(QString, commandLine);
        QFETCH(bool, removeProgram);
        // Rows without a command line use the test database, so only the missing program file
        // makes them fail.
        if (commandLine.isEmpty())
            commandLine = m_tdb->dsn();
        if (removeProgram)
            m_folder->remove("xwplus");
        // Counts tickets through a separate connection, so the count does not depend on the
        // launcher connection this test closes later.
        auto tickets = [this] {
            const QSqlDatabase conn = m_tdb->open("tickets");
            return db::scalar(conn, db::sqlText(conn, "SELECT count(*) FROM {LaunchTickets}")).toInt();
        };
        // Counted only in the missing-file row, the one case that gets past the password check and
        // issues a ticket before failing.
        const int ticketsBefore = removeProgram ? tickets() : 0;
        frm_login* w = open(commandLine);
        logIn(w, " alice", "Secret", "XWPLUS");

        // Either the database layer's own text for the data source or the file-not-found text with
        // the program's full path.
        const QString why = removeProgram ? "File not found: " + m_folder->file("xwplus") : descriptionOfOpening(commandLine);
        QVERIFY(!why.isEmpty());
        // These failures show without an icon, unlike the refusals.
        XW_COMPARE_BOXES(m_fakes->messages, {{why, Buttons::Ok, Icon::None, "TorvanSuite"}});
        QVERIFY(!w->isUnloaded());
        QVERIFY(w->isVisible());
        // A failure keeps every field as typed, leading blank included, so OK can be pressed again
        // unchanged.
        QCOMPARE(w->txt_login->text(), QString(" alice"));
        QCOMPARE(w->txt_pwd->text(), QString("Secret"));
        QCOMPARE(w->cmbApp->currentText(), QString("XWPLUS"));
        QVERIFY(m_fakes->starter.started().isEmpty());
        if (!removeProgram)
            return;
        // The ticket of the start that failed is withdrawn.
        QCOMPARE(tickets(), ticketsBefore);

        // The next OK opens a new connection and starts the program once it is there.
        launcher::closeDbConnection();
        m_folder->add("xwplus");
        QTest::mouseClick(w->cmd_OK, Qt::LeftButton);
        QCOMPARE(m_fakes->starter.started().size(), 1);
        QVERIFY(launcher::DbConnection().isOpen());
        QVERIFY(w->isUnloaded());
    }

    // The password cannot be checked at all: the reason is shown, not a refused password, and
    // nothing starts.
    void passwordModuleMissingIsShown()
    {
        // Without the password module the check itself cannot run; the message must name the
        // module's full path.
        m_folder->remove("libxwsodium.so");
        frm_login* w = open(m_tdb->dsn());
        logIn(w, "alice", "Secret", "XWPLUS");
        QCOMPARE(m_fakes->messages.count(), 1);
        QVERIFY2(m_fakes->messages.last().text.contains(m_folder->file("libxwsodium.so")),
                 qPrintable(m_fakes->messages.last().text));
        QVERIFY(!w->isUnloaded());
        QVERIFY(m_fakes->starter.starts().isEmpty());
    }

    void refusedDatabaseUserIsShown()
    {
        // Needs database roles, which only the PostgreSQL backend has.
        if (TestDatabase::backend() != db::Backend::PostgreSQL)
            QSKIP("SQLite has no database users");
        QTemporaryDir dir;
        const QString conf = dir.filePath("torvansuite.conf");
        {
            QFile f(conf);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Names a database role that does not exist, so the launcher's connection is refused.
            f.write("[database]\nuser=xw_no_such_role\npassword=nothing\n");
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        }
        // The config is found through this variable; the old value is saved here and restored
        // below so later tests use the normal settings.
        const QByteArray saved = qgetenv("TORVANSUITE_CONF");
        qputenv("TORVANSUITE_CONF", conf.toLocal8Bit());
        frm_login* w = open(m_tdb->dsn());
        logIn(w, "alice", "Secret", "XWPLUS");
        // Taken while the variable still points at the bad config, so the probe is refused in the
        // same way as the window.
        const QString expected = descriptionOfOpening(m_tdb->dsn());
        qputenv("TORVANSUITE_CONF", saved);
        QCOMPARE(m_fakes->messages.count(), 1);
        QVERIFY(!expected.isEmpty());
        QCOMPARE(m_fakes->messages.last().text, expected);
        QVERIFY(!w->isUnloaded());
        QVERIFY(m_fakes->starter.starts().isEmpty());
    }

    void cancelAndEscEndTheLauncher_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Cancel") << false;
        QTest::newRow("Esc") << true;
    }
    void cancelAndEscEndTheLauncher()
    {
        QFETCH(bool, escape);
        frm_login* w = open(m_tdb->dsn());
        QTest::keyClicks(w->txt_login, "alice");
        // Esc and Cancel end the launcher in the same way, before any connection is set up.
        if (escape)
            QTest::keyClick(w->txt_login, Qt::Key_Escape);
        else
            QTest::mouseClick(w->cmd_cancel, Qt::LeftButton);
        QVERIFY(w->isUnloaded());
        QVERIFY(!w->isVisible());
        // isValid rather than isOpen: no connection was even registered.
        QVERIFY(!launcher::DbConnection().isValid());
        QCOMPARE(m_fakes->messages.count(), 0);
    }
};

XW_TEST_MAIN(tst_frm_login, true)
#include "tst_frm_login.moc"
