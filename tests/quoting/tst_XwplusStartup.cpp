// Start-up and end of the quoting application, run as the program runs them.
#include "QuotingFixture.h"

#include "platform/Twips.h"
#include "LaunchTicket.h"
#include "StartStore.h"
#include "XwWindows.h"
#include "fakes/ScopedFakes.h"
#include "frmSplash.h"
#include "frmStart.h"
#include "frmXwMDI.h"
#include "platform/InstallationSettings.h"

#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <optional>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>

using platform::Icon;

// Each test function and data row starts the program the way main() and the launcher do, on its
// own database, fakes and runtime folder built in init and removed in cleanup. The tests then
// check the Xwdeclr globals, windows, messages and ticket rows that the start left behind.
class tst_XwplusStartup : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    // A fresh one is made in init for every test function and data row. It is reset last in
    // cleanup, after the seed connection is closed.
    std::unique_ptr<TestDatabase> m_db;
    // The connection named "seed" that the tests use to add rows and to count them, apart from
    // db::programConnection(). cleanup clears this handle before db::closeConnection("seed"), so
    // this copy no longer refers to the connection when it is closed by name.
    QSqlDatabase m_seed;
    // Holds the clock that the tests set and move, and the messages the program showed, which are
    // read back through texts(), last(), count() and clear().
    std::unique_ptr<fakes::ScopedFakes> m_fakes;
    std::unique_ptr<qt::RuntimeFolder> m_runtime;

    // The log-in "rep" with the password "pw", the dealer record and fresh price data.
    void seed(const QVariant& admin = 0)
    {
        // The fourth argument is the administrator flag that administratorFlag reads back as
        // Xwdeclr::UserIsAdmin. The default 0 makes a non-administrator.
        qt::addUser(m_seed, "rep", "pw", admin);
        // Service, travel, transport and mark-up, in the order the dealerRatesAtStart data uses.
        // They come back as 85, 60, 70 and 1.25.
        qt::addDealer(m_seed, 85.0, 60.0, 70.0, 1.25);
        // Ten days before the fake clock's today. The tests that seed their own data use today
        // instead.
        qt::setPriceDate(m_seed, m_fakes->clock.today().addDays(-10));
    }

    QVariant userId(const QString& login)
    {
        // The braces are table and column names that db::sqlText fills in for this connection.
        // ticketFor takes a null result to mean that no Users row has this log-in.
        return db::scalar(m_seed, db::sqlText(m_seed, "SELECT {ID} FROM {Users} WHERE {login} = ?"), {login});
    }

    // The launcher's ticket for the Users row of the log-in.
    QString ticketFor(const QString& login)
    {
        const QVariant id = userId(login);
        // An unknown log-in gets the literal "no ticket" instead of an issued one, so the program
        // is still handed a string and must refuse it.
        return id.isNull() ? QString("no ticket") : LaunchTicket::issue(m_seed, id.toInt());
    }

    // Set only inside a ticket callback. Tests use it to show that a refused start never asked for
    // the ticket.
    bool m_ticketRead = false;
    // The opening started ahead of Main, as main() does, or by Main itself.
    bool m_ahead = false;
    // As the launcher starts it: "-" in the password's place, its ticket handed over apart (by
    // default a fresh one for the first field's log-in).
    bool start(const QStringList& args, const std::optional<QString>& ticket = std::nullopt)
    {
        // Reset for each start, so a value from an earlier start in the same test cannot pass a
        // check.
        m_ticketRead = false;
        // The program calls this only when it wants the ticket. With no ticket given, it issues a
        // fresh one for the trimmed first field, so "  rep " still gets rep's ticket.
        auto handed = [&] {
            m_ticketRead = true;
            return ticket ? *ticket : ticketFor(args.value(0).trimmed());
        };
        if (!m_ahead)
            return Xwdeclr::Main(args, handed);
        // StartOpening may call handed itself. Whether it did is read straight after this call,
        // before Main can run.
        std::unique_ptr<Xwdeclr::Opening> opening = Xwdeclr::StartOpening(args, handed);
        // Captured now because the callback given to Main never sets m_ticketRead. Restoring it
        // after Main reports only what the opening read.
        const bool readAhead = m_ticketRead;
        // Main goes on with the opening's ticket and never asks for another.
        const bool started = Xwdeclr::Main(args, [] { return QString("asked again"); }, std::move(opening));
        m_ticketRead = readAhead;
        return started;
    }
    // The launcher's three fields: the log-in, "-" in place of the password, and the test
    // database's DSN.
    bool startAsRep() { return start({"rep", "-", m_db->dsn()}); }

private slots:
    // Runs once before every other test function, so all of them share this home directory.
    void initTestCase() { qt::useOwnHome(m_home); }

    // Before each test function and data row: empty settings, a new database with its seed
    // connection, new fakes and a new runtime folder. Main does its own opening unless a test sets
    // m_ahead.
    void init()
    {
        m_ahead = false;
        m_ticketRead = false;
        qt::clearSettings();
        m_db = std::make_unique<TestDatabase>();
        m_seed = m_db->open("seed");
        m_fakes = std::make_unique<fakes::ScopedFakes>();
        m_runtime = std::make_unique<qt::RuntimeFolder>();
    }

    // The program is ended first, while the fakes and the database still exist. Then the fakes go,
    // then the seed handle and its named connection, and the database object goes last.
    void cleanup()
    {
        qt::endProgram();
        m_fakes.reset();
        m_seed = QSqlDatabase();
        db::closeConnection("seed");
        m_db.reset();
    }

    // The lock of an instance already running, held as another process holds it.
    std::unique_ptr<QLockFile> otherInstance()
    {
        // The same lock file name under XDG_RUNTIME_DIR that the program's single-instance check
        // has to find already held.
        auto lock = std::make_unique<QLockFile>(qEnvironmentVariable("XDG_RUNTIME_DIR") + "/xwplus.instance.lock");
        // A stale time of 0 means this lock is never treated as stale. tryLock(0) tries once
        // without waiting, and null is returned if the lock is already taken.
        lock->setStaleLockTime(0);
        return lock->tryLock(0) ? std::move(lock) : nullptr;
    }
    // The number of tickets not yet redeemed. In these tests, 1 means the issued ticket was left
    // alone and 0 means a start used it up.
    int tickets() { return db::scalar(m_seed, db::sqlText(m_seed, "SELECT count(*) FROM {LaunchTickets}")).toInt(); }

    void secondInstanceEndsBeforeAnythingElse_data()
    {
        // Each case runs twice: once with Main opening the program and once with StartOpening
        // called ahead of Main.
        QTest::addColumn<bool>("ahead");
        QTest::newRow("opened by Main") << false;
        QTest::newRow("opened ahead, as main() does") << true;
    }
    // With the launcher's whole command line: the refused start reads no ticket, so the ticket
    // stays unused, and opens no connection.
    void secondInstanceEndsBeforeAnythingElse()
    {
        QFETCH(bool, ahead);
        m_ahead = ahead;
        seed();
        // Held during the first start, so the program finds an instance already running.
        const std::unique_ptr<QLockFile> running = otherInstance();
        QVERIFY(running);
        // Issued once and handed over explicitly to both starts. The same ticket is refused unread
        // first, then accepted once the lock is free.
        const QString ticket = ticketFor("rep");
        QVERIFY(!start({"rep", "-", m_db->dsn()}, ticket));
        QCOMPARE(m_fakes->messages.texts(), QStringList{"Another instance of this program is already running."});
        QCOMPARE(m_fakes->messages.last().icon, Icon::Information);
        QVERIFY(!m_ticketRead);
        // The program connection may never have been created, so its absence passes as well as a
        // closed one.
        QVERIFY(!QSqlDatabase::contains(db::kProgramConnection) || !db::programConnection().isOpen());
        QVERIFY(!frmXwMDI::instance());
        QCOMPARE(tickets(), 1);
        // Once the other instance is gone the launcher's ticket still lets the program in.
        running->unlock();
        // Cleared so the messages from the refused start do not stay in the record for the second
        // start.
        m_fakes->messages.clear();
        QVERIFY(start({"rep", "-", m_db->dsn()}, ticket));
        // Zero rows: the successful start redeemed the ticket that the refused start had left
        // alone.
        QCOMPARE(tickets(), 0);
    }

    // The program itself, started a second time as the launcher starts it: the instance message,
    // nothing else, and the ticket on its standard input is left unused.
    void secondStartOfTheProgram()
    {
        seed();
        const std::unique_ptr<QLockFile> running = otherInstance();
        QVERIFY(running);
        // The ticket's time is this test's; the program reads the real clock.
        m_fakes->clock.set(QDateTime::currentDateTime());
        // Runs the built executable as its own process, so the path through the real main() and
        // standard input is covered, not only Main.
        QProcess xwplus;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Message boxes are written out and answered (see src/quoting/main.cpp).
        env.insert("XWPLUS_STARTUP_PROBE", "1");
        xwplus.setProcessEnvironment(env);
        // XW_BIN_DIR is the directory of the built program. The arguments are the launcher's three
        // fields.
        xwplus.start(QString(XW_BIN_DIR) + "/xwplus", {"rep", "-", m_db->dsn()});
        QVERIFY(xwplus.waitForStarted());
        // The ticket goes to standard input and the write channel is then closed, so the program
        // reaches the end of its input after the ticket.
        xwplus.write(ticketFor("rep").toUtf8());
        xwplus.closeWriteChannel();
        QVERIFY(xwplus.waitForFinished(30000));
        const QByteArray said = xwplus.readAllStandardError() + xwplus.readAllStandardOutput();
        // Exit code 1 is the refusal, checked alongside the text of the message.
        QCOMPARE(xwplus.exitCode(), 1);
        QVERIFY2(said.contains("xwplus message [Xwplus]: Another instance of this program is already running."), said.constData());
        // Exactly one message line, so nothing else was shown before the program ended.
        QCOMPARE(said.count("xwplus message"), 1);
        // The ticket written to standard input is still unredeemed.
        QCOMPARE(tickets(), 1);
    }

    void commandLineIsChecked_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        // The program runs in this process here, so the title names this binary's own base name,
        // for example "Fatal Error launching tst_XwplusStartup".
        const QString fatal = "Fatal Error launching " + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
        // An empty or blanks-only command line counts as not started by the launcher and gets the
        // HALT message.
        QTest::newRow("nothing") << QStringList{} << "You must login through the TorvanSuite application." << "HALT";
        QTest::newRow("blanks only") << QStringList{"  ", " "} << "You must login through the TorvanSuite application."
                                     << "HALT";
        // A wrong number of fields, or a blank inside the log-in, gets the fatal message under the
        // title Xwplus instead of HALT.
        QTest::newRow("one field") << QStringList{"rep"} << fatal << "Xwplus";
        QTest::newRow("two fields") << QStringList{"rep", "pw"} << fatal << "Xwplus";
        QTest::newRow("four fields") << QStringList{"rep", "-", "dsn", "more"} << fatal << "Xwplus";
        QTest::newRow("a blank inside the log-in") << QStringList{"r p", "-", "dsn"} << fatal << "Xwplus";
    }

    void commandLineIsChecked()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, text);
        QFETCH(QString, title);
        // main() starts no opening for such a command line, nor reads a ticket for it.
        QVERIFY(!Xwdeclr::StartOpening(args, [&] {
            m_ticketRead = true;
            return QString();
        }));
        QVERIFY(!m_ticketRead);
        // init left m_ahead false, so Main handles the command line by itself here.
        QVERIFY(!start(args));
        QCOMPARE(m_fakes->messages.texts(), QStringList{text});
        QCOMPARE(m_fakes->messages.last().icon, Icon::Critical);
        QCOMPARE(m_fakes->messages.last().title, title);
        QVERIFY(!db::programConnection().isOpen());
        QVERIFY(!m_ticketRead);
    }

    void logInIsCheckedAgainstUsers_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("ticket"); // whose ticket, or how it went wrong
        QTest::addColumn<QVariant>("right");
        QTest::addColumn<bool>("starts");
        QTest::addColumn<bool>("ahead");
        // The ticket column names whose ticket to issue, or one of "made up", "password", "used",
        // "old", "aged" and "empty", which the test builds in its own way.
        QTest::newRow("granted") << "rep" << "rep" << QVariant(1) << true << false;
        QTest::newRow("other letter case") << "REP" << "rep" << QVariant(1) << true << false;
        QTest::newRow("unknown log-in") << "nobody" << "rep" << QVariant(1) << false << false;
        QTest::newRow("another user's ticket") << "rep" << "ann" << QVariant(1) << false << false;
        QTest::newRow("made-up ticket") << "rep" << "made up" << QVariant(1) << false << false;
        QTest::newRow("the password for a ticket") << "rep" << "password" << QVariant(1) << false << false;
        QTest::newRow("ticket used before") << "rep" << "used" << QVariant(1) << false << false;
        QTest::newRow("ticket past its life") << "rep" << "old" << QVariant(1) << false << false;
        // "aged" is exactly kLifeSeconds old and still starts. "old" is one second older and is
        // refused.
        QTest::newRow("ticket at the end of its life") << "rep" << "aged" << QVariant(1) << true << false;
        QTest::newRow("no ticket") << "rep" << "empty" << QVariant(1) << false << false;
        QTest::newRow("right 0") << "rep" << "rep" << QVariant(0) << false << false;
        QTest::newRow("right without value") << "rep" << "rep" << QVariant() << false << false;
        // A right of -1 also starts. Among these rows, only 0 and a missing value are refused.
        QTest::newRow("right of another value") << "rep" << "rep" << QVariant(-1) << true << false;
        QTest::newRow("granted, opened ahead") << "rep" << "rep" << QVariant(1) << true << true;
        QTest::newRow("unknown log-in, opened ahead") << "nobody" << "rep" << QVariant(1) << false << true;
        QTest::newRow("made-up ticket, opened ahead") << "rep" << "made up" << QVariant(1) << false << true;
        QTest::newRow("right 0, opened ahead") << "rep" << "rep" << QVariant(0) << false << true;
    }

    void logInIsCheckedAgainstUsers()
    {
        QFETCH(QString, login);
        QFETCH(QString, ticket);
        QFETCH(QVariant, right);
        QFETCH(bool, starts);
        QFETCH(bool, ahead);
        m_ahead = ahead;
        // rep gets the right under test as the fifth argument, with administrator 0. ann exists so
        // that a valid ticket of another user can be issued.
        qt::addUser(m_seed, "rep", "Secret7", 0, right);
        qt::addUser(m_seed, "ann", "Secret7");
        qt::addDealer(m_seed, 85.0, 60.0, 70.0, 1.25);
        qt::setPriceDate(m_seed, m_fakes->clock.today());
        QString handed;
        if (ticket == "made up") {
            handed = ticketFor("rep");
            // Changes the first character to one it cannot already be: an x becomes y and anything
            // else becomes x. The string always differs from the ticket that was issued.
            handed[0] = handed[0] == 'x' ? 'y' : 'x';
        } else if (ticket == "password") {
            handed = "Secret7";
        } else if (ticket == "used") {
            handed = ticketFor("rep");
            // Redeemed once beforehand, so the start finds a ticket that has already been used.
            QVERIFY(LaunchTicket::redeem(m_seed, userId("rep").toInt(), handed));
        } else if (ticket == "old" || ticket == "aged") {
            // The clock goes back by the life (one second more for "old"), the ticket is issued,
            // and the clock goes forward the same amount. The ticket is then kLifeSeconds or
            // kLifeSeconds + 1 seconds old.
            m_fakes->clock.advanceSeconds(-LaunchTicket::kLifeSeconds - (ticket == "old" ? 1 : 0));
            handed = ticketFor("rep");
            m_fakes->clock.advanceSeconds(LaunchTicket::kLifeSeconds + (ticket == "old" ? 1 : 0));
        } else if (ticket != "empty") {
            // Reached for "rep" or "ann". "empty" skips every branch and leaves handed as a
            // QString with nothing in it.
            handed = ticketFor(ticket);
        }
        // The ticket is always given, so the callback returns handed and issues nothing new.
        QCOMPARE(start({login, "-", m_db->dsn()}, handed), starts);
        if (starts) // the ticket is used up
            QCOMPARE(db::scalar(m_seed, db::sqlText(m_seed, "SELECT count(*) FROM {LaunchTickets}")).toInt(), 0);
        if (starts) {
            QVERIFY(m_fakes->messages.texts().isEmpty());
            QVERIFY(XwWindows::loaded(XwWindows::Window::frmStart));
        } else {
            // Every refusal here, whatever its cause, shows the same HALT text and nothing more.
            QCOMPARE(m_fakes->messages.texts(), QStringList{"You must login through the TorvanSuite application."});
            QCOMPARE(m_fakes->messages.last().title, QString("HALT"));
            QVERIFY(!db::programConnection().isOpen());
            qt::settle();
            QVERIFY(!frmXwMDI::instance());
            QVERIFY(!XwWindows::loaded(XwWindows::Window::frmStart));
        }
    }

    void administratorFlag_data()
    {
        QTest::addColumn<QVariant>("admin");
        QTest::addColumn<bool>("isAdmin");
        QTest::newRow("1") << QVariant(1) << true;
        QTest::newRow("0") << QVariant(0) << false;
        QTest::newRow("without value") << QVariant() << false;
    }

    void administratorFlag()
    {
        QFETCH(QVariant, admin);
        QFETCH(bool, isAdmin);
        seed(admin);
        QVERIFY(startAsRep());
        // Only the value 1 gives an administrator. A missing value counts as 0.
        QCOMPARE(Xwdeclr::UserIsAdmin, isAdmin);
    }

    void blanksBetweenFieldsAreOneSeparator()
    {
        seed();
        // Empty fields and the blanks around fields are dropped: these four arguments become rep,
        // -, and the DSN, and the DSN is kept without its blanks.
        QVERIFY(start({"  rep ", "", "-  ", " " + m_db->dsn() + "  "}));
        QCOMPARE(Xwdeclr::DsnName, m_db->dsn());
    }

    // Settings every user can read are shown in a window, not only on standard error; the
    // start goes on.
    void settingsEveryUserCanReadAreShown()
    {
        seed();
        // The path of the installation settings file, which is copied and then restored below.
        const QString conf = qEnvironmentVariable("TORVANSUITE_CONF");
        const QString open = m_home.filePath("open.conf");
        QFile::remove(open);
        QVERIFY(QFile::copy(conf, open));
        // Owner read and write plus group and other read: a file every user can read, which is
        // what the warning is about.
        QVERIFY(QFile::setPermissions(open, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        qputenv("TORVANSUITE_CONF", QFile::encodeName(open));
        // Reloaded so the program sees the copied file during this start.
        platform::installation().load();
        const bool started = startAsRep();
        // Restored and reloaded before any QVERIFY, because a failed check returns at once and
        // would otherwise leave the readable copy in force.
        qputenv("TORVANSUITE_CONF", QFile::encodeName(conf));
        platform::installation().load();
        QVERIFY(started);
        // One message only, the warning, and the start still succeeded.
        QCOMPARE(m_fakes->messages.count(), 1);
        QVERIFY(m_fakes->messages.last().text.contains(open));
        QVERIFY(m_fakes->messages.last().text.contains("every user"));
        QCOMPARE(m_fakes->messages.last().icon, Icon::Exclamation);
    }

    void unreachableDatabaseEndsWithAMessage()
    {
        // TestDatabase::unreachableDsn() names a data source whose database cannot be opened.
        QVERIFY(!start({"rep", "-", TestDatabase::unreachableDsn()}));
        QCOMPARE(m_fakes->messages.count(), 1);
        QVERIFY(m_fakes->messages.last().text.startsWith("Unable to open the database " + TestDatabase::unreachableDsn()));
        QCOMPARE(m_fakes->messages.last().icon, Icon::Critical);
        QVERIFY(!frmXwMDI::instance());
    }

    // A name no data source can have: the message says why.
    void dataSourceNameThatCannotBeUsed()
    {
        // Parentheses are in the listed characters that a data source name may not hold.
        QVERIFY(!start({"rep", "-", "Tor(van)"}));
        QCOMPARE(m_fakes->messages.texts(), QStringList{"Unable to open the database Tor(van).\n\nThe data source name \"Tor(van)\" cannot "
                                                        "be used.\nA data source name may not hold a blank or any of []{}(),;?*=!@\\"});
        QVERIFY(!frmXwMDI::instance());
    }

    void dealerRatesAtStart_data()
    {
        QTest::addColumn<bool>("hasRow");
        QTest::addColumn<QVariantList>("stored"); // service, travel, transport, mark-up
        QTest::addColumn<QList<float>>("expected");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("rates") << true << QVariantList{85.0, 60.0, 70.0, 1.25} << QList<float>{85, 60, 70, 1.25f}
                               << QStringList{};
        // Null columns fall back to 0 for the three rates and 1 for the mark-up.
        QTest::newRow("null rates") << true << QVariantList{QVariant(), QVariant(), QVariant(), QVariant()}
                                    << QList<float>{0, 0, 0, 1} << QStringList{};
        // No dealer row gives the same fallbacks, plus a message with no icon.
        QTest::newRow("no dealer record") << false << QVariantList{} << QList<float>{0, 0, 0, 1}
                                          << QStringList{"Couldn't find Dealer Record"};
    }

    void dealerRatesAtStart()
    {
        QFETCH(bool, hasRow);
        QFETCH(QVariantList, stored);
        QFETCH(QList<float>, expected);
        QFETCH(QStringList, messages);
        qt::addUser(m_seed, "rep", "pw");
        qt::setPriceDate(m_seed, m_fakes->clock.today());
        if (hasRow)
            qt::addDealer(m_seed, stored[0], stored[1], stored[2], stored[3]);
        // Set to a non-zero value first, so a zero afterwards shows that the start wrote it.
        Xwdeclr::ZonePMRate = 33;
        QVERIFY(start({"rep", "-", m_db->dsn()}));
        QCOMPARE(m_fakes->messages.texts(), messages);
        if (!messages.isEmpty())
            QCOMPARE(m_fakes->messages.last().icon, Icon::None);
        QCOMPARE(Xwdeclr::ZoneLaborRate, expected[0]);
        QCOMPARE(Xwdeclr::ZoneTravelRate, expected[1]);
        QCOMPARE(Xwdeclr::ZoneTransportRate, expected[2]);
        QCOMPARE(Xwdeclr::MarkUpFactor, expected[3]);
        // The price factor is 1 in every row, whatever the dealer row holds.
        QCOMPARE(Xwdeclr::PriceFactor, 1.0f);
        // The start reads only zone 1 and leaves the planned-maintenance rate to those who need it.
        QCOMPARE(Xwdeclr::ZonePMRate, 0.0f);
    }

    void unreadableDealerRatesEndTheProgram()
    {
        qt::addUser(m_seed, "rep", "pw");
        qt::setPriceDate(m_seed, m_fakes->clock.today());
        // Dropping the table makes the read of the rates fail, unlike the missing-row case, which
        // only warns.
        db::exec(m_seed, db::sqlText(m_seed, "DROP TABLE {DLRDATA}"));
        QVERIFY(!start({"rep", "-", m_db->dsn()}));
        QCOMPARE(m_fakes->messages.count(), 1);
        QVERIFY(m_fakes->messages.last().text.startsWith("The dealer's rates could not be read."));
        // The program has recorded its end, and its connection is closed as well.
        QVERIFY(Xwdeclr::ProgramEnded());
        QVERIFY(!db::programConnection().isOpen());
        qt::settle();
        QVERIFY(!frmXwMDI::instance());
    }

    // A start-up read that fails shows its error where its window shows it; after a refused
    // ticket only "HALT" shows, and nothing is read.
    void startUpReadsFailWhereTheirWindowShowsThem_data()
    {
        QTest::addColumn<QString>("dropped");
        QTest::addColumn<bool>("ticketGood");
        QTest::addColumn<bool>("starts");
        QTest::addColumn<QString>("message");
        const QString halt = "You must login through the TorvanSuite application.";
        // Dealer rates that cannot be read end the start with their own message. Missing
        // appointments still let it start, with one message that is not HALT.
        QTest::newRow("dealer rates") << "DLRDATA" << true << false << "The dealer's rates could not be read.";
        QTest::newRow("dealer rates, refused ticket") << "DLRDATA" << false << false << halt;
        QTest::newRow("appointments: the notice's error") << "Appointments" << true << true << QString();
        QTest::newRow("appointments, refused ticket") << "Appointments" << false << false << halt;
    }

    void startUpReadsFailWhereTheirWindowShowsThem()
    {
        QFETCH(QString, dropped);
        QFETCH(bool, ticketGood);
        QFETCH(bool, starts);
        QFETCH(QString, message);
        seed();
        // The table named in the row is dropped through the same placeholder form the program's
        // queries use.
        db::exec(m_seed, db::sqlText(m_seed, "DROP TABLE {" + dropped + "}"));
        // "xx" stands for a refused ticket. In that case the HALT message is the only one,
        // whichever table is missing.
        QCOMPARE(start({"rep", "-", m_db->dsn()}, ticketGood ? ticketFor("rep") : QString("xx")), starts);
        QCOMPARE(m_fakes->messages.count(), 1);
        // An empty expected message marks the row that starts, where the one message must not be
        // HALT.
        if (message.isEmpty())
            QVERIFY(m_fakes->messages.last().title != "HALT");
        else
            QVERIFY2(m_fakes->messages.last().text.startsWith(message), qPrintable(m_fakes->messages.last().text));
        QCOMPARE(XwWindows::loaded(XwWindows::Window::frmStart) != nullptr, starts);
    }

    // What was read ahead is taken once, for its own day, and goes with the object.
    void readAheadIsTakenOnceForItsDay()
    {
        seed();
        const QDate today = m_fakes->clock.today();
        qt::addAppointment(m_seed, today);
        {
            // Built after one appointment exists today, with a range from 30 days back to today.
            // It reads ahead at construction.
            const StartStore::ReadAhead ahead(m_seed, today.addDays(-30), today);
            qt::addAppointment(m_seed, today);
            qt::addAppointment(m_seed, today.addDays(1));
            // Tomorrow was not read ahead, so it is counted fresh and includes the appointment
            // added after construction: 1.
            QCOMPARE(StartStore::appointmentsOn(m_seed, today.addDays(1)), 1);
            // The read-ahead count for today is taken first: 1, from before the second appointment
            // was added.
            QCOMPARE(StartStore::appointmentsOn(m_seed, today), 1);
            // Taken only once: the next call counts fresh and finds both of today's appointments,
            // 2.
            QCOMPARE(StartStore::appointmentsOn(m_seed, today), 2);
        }
        {
            const StartStore::ReadAhead ahead(m_seed, std::nullopt, today);
            qt::addAppointment(m_seed, today);
            // Without the notice no count is read ahead.
            QCOMPARE(StartStore::appointmentsOn(m_seed, today), 3);
            qt::setPriceDate(m_seed, today, "Canada");
        }
        // The object is gone, so the price data is read fresh and shows the version set inside the
        // scope.
        QCOMPARE(StartStore::priceData(m_seed)->version, QString("Canada"));
    }

    void startsFrameSplashAndStartWindow()
    {
        seed();
        QVERIFY(startAsRep());

        frmXwMDI* frame = frmXwMDI::instance();
        QVERIFY(frame && frame->isVisible());
        QCOMPARE(frame->windowTitle(), QString("Vi Doza "));
        // The frame opens at least at its minimum size in both directions.
        QVERIFY(frame->width() >= frmXwMDI::minimumFrameSize().width());
        QVERIFY(frame->height() >= frmXwMDI::minimumFrameSize().height());

        auto* startWindow = qobject_cast<frmStart*>(XwWindows::loaded(XwWindows::Window::frmStart));
        QVERIFY(startWindow && startWindow->isVisible());
        QCOMPARE(XwWindows::subWindowOf(startWindow)->mdiArea(), frame->mdiArea());
        // Seven top-level menus, with &Database first.
        QCOMPARE(frame->menuBar()->actions().size(), 7);
        QCOMPARE(frame->menuBar()->actions().first()->text(), QString("&Database"));

        // The job count starts at 1.
        QCOMPARE(Xwdeclr::ProposalJobCount, qint16(1));
        QCOMPARE(Xwdeclr::DsnName, m_db->dsn());
        // The connect string names the DSN and a user id but carries no password.
        QVERIFY(Xwdeclr::ConnectString.startsWith("DSN=" + m_db->dsn() + ";UID="));
        QVERIFY(!Xwdeclr::ConnectString.contains("PWD"));
        QVERIFY(db::programConnection().isOpen());

        // The splash stays in front while its two pictures fade in, then goes.
        auto* splash = qobject_cast<frmSplash*>(XwWindows::loaded(XwWindows::Window::frmSplash));
        QVERIFY(splash);
        QVERIFY(splash->fading());
        // Waits up to five seconds for the splash to unload itself after its fade.
        QTRY_VERIFY_WITH_TIMEOUT(!XwWindows::loaded(XwWindows::Window::frmSplash), 5000);
    }

    // The start window shows whole: nothing of it is cut by its own size or by the frame's.
    void frameOpensLargeEnoughForItsStartWindow()
    {
        seed();
        QVERIFY(startAsRep());
        frmXwMDI* frame = frmXwMDI::instance();
        auto* startWindow = qobject_cast<frmStart*>(XwWindows::loaded(XwWindows::Window::frmStart));
        // The frame must be exposed and events settled before sizes and positions mean anything.
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        qt::settle();
        QVERIFY2(startWindow->width() >= startWindow->minimumSizeHint().width() &&
                     startWindow->height() >= startWindow->minimumSizeHint().height(),
                 qPrintable(QString("%1x%2 for %3x%4").arg(startWindow->width()).arg(startWindow->height())
                                .arg(startWindow->minimumSizeHint().width()).arg(startWindow->minimumSizeHint().height())));
        QWidget* view = frame->mdiArea()->viewport();
        // The start window's rectangle in the coordinates of the MDI area's viewport.
        const QRect shown(startWindow->mapTo(view, QPoint(0, 0)), startWindow->size());
        // Its bottom-right corner must lie inside the viewport, so the frame does not cut it off.
        QVERIFY2(view->rect().contains(shown.bottomRight()),
                 qPrintable(QString("start window up to %1,%2 in an area of %3x%4")
                                .arg(shown.right()).arg(shown.bottom()).arg(view->width()).arg(view->height())));
        // Each of these child widgets must lie wholly inside the start window, so the window's own
        // size does not cut them off.
        for (QWidget* part : QList<QWidget*>{startWindow->imgFork, startWindow->lblVers, startWindow->lblInfo,
                              startWindow->Picture2, startWindow->cmdExit})
            QVERIFY2(startWindow->rect().contains(part->geometry()), qPrintable(part->objectName()));
        // Placed as it always was: its caption above the area.
        QCOMPARE(XwWindows::subWindowOf(startWindow)->pos(), QPoint(Twips::toPixelsX(-80), Twips::toPixelsY(-330)));
    }

    void frameKeepsItsMinimumSize()
    {
        seed();
        QVERIFY(startAsRep());
        frmXwMDI* frame = frmXwMDI::instance();
        // A request below the minimum ends at exactly the minimum size.
        frame->resize(200, 150);
        QCOMPARE(frame->size(), frmXwMDI::minimumFrameSize());
        frame->resize(frmXwMDI::minimumFrameSize() + QSize(100, 50));
        // A size above the minimum is kept as asked.
        QCOMPARE(frame->size(), frmXwMDI::minimumFrameSize() + QSize(100, 50));
    }

    void programEnds_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("EXIT") << "exit";
        QTest::newRow("Esc") << "esc";
        QTest::newRow("the frame's close box") << "close";
    }

    void programEnds()
    {
        QFETCH(QString, how);
        seed();
        QVERIFY(startAsRep());
        auto* startWindow = qobject_cast<frmStart*>(XwWindows::loaded(XwWindows::Window::frmStart));
        if (how == "exit") {
            // Three ways out: a click on EXIT, Escape with EXIT focused, and the frame's own
            // close.
            QTest::mouseClick(startWindow->cmdExit, Qt::LeftButton);
        } else if (how == "esc") {
            QTest::keyClick(startWindow->cmdExit, Qt::Key_Escape);
        } else {
            frmXwMDI::instance()->close();
        }
        qt::settle();
        QVERIFY(!frmXwMDI::instance());
        QVERIFY(!XwWindows::loaded(XwWindows::Window::frmStart));
        // Every window the program loaded is gone, not only the frame and the start window.
        QVERIFY(XwWindows::loadedNames().isEmpty());
        // The connection is checked only for EXIT and Esc. The close-box case does not check it.
        if (how != "close")
            QVERIFY(!db::programConnection().isOpen());
    }
};

XW_TEST_MAIN(tst_XwplusStartup, true)
#include "tst_XwplusStartup.moc"
