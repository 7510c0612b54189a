// The opening's thread opens the program's connection and hands it to the thread that started the
// opening. Many openings in a row, with the process held to one CPU and to two, so that the two
// threads meet in the orders the scheduler gives them; after each, the connection reads, reuses
// the statements the opening's thread prepared, and writes, on the thread it was handed to.
#include "QuotingFixture.h"

#include "LaunchTicket.h"
#include "StartStore.h"
#include "XwdeclrStartup.h"
#include "fakes/ScopedFakes.h"

#include <QMutex>
#include <QProcess>
#include <QSqlDriver>
#include <QThread>
#include <atomic>
#include <sched.h>

namespace {

// Every warning Qt gives while the openings run, from whichever thread.
QMutex g_lock;
QStringList g_warnings;
QtMessageHandler g_previous = nullptr;

void collect(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type != QtDebugMsg && type != QtInfoMsg) {
        QMutexLocker hold(&g_lock);
        g_warnings << text;
    }
    g_previous(type, context, text);
}

// Driver plugins moved to another thread: a plugin made on the opening's thread is moved to the
// main one, through the application object, which main() may still be building.
std::atomic<int> g_pluginsMoved = 0;

bool noteMoves(void** data)
{
    const auto* receiver = static_cast<QObject*>(data[0]);
    const auto* event = static_cast<QEvent*>(data[1]);
    if (event->type() == QEvent::ThreadChange && receiver->inherits("QSqlDriverPlugin"))
        ++g_pluginsMoved;
    return false;
}

bool firstOpeningOfItsProcess()
{
    return qEnvironmentVariableIsSet("XW_FIRST_OPENING");
}

} // namespace

class tst_OpeningThreads : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    std::unique_ptr<TestDatabase> m_db;
    QSqlDatabase m_seed;
    std::unique_ptr<fakes::ScopedFakes> m_fakes;

private slots:
    void initTestCase() { qt::useOwnHome(m_home); }

    void init()
    {
        if (firstOpeningOfItsProcess())
            return;
        m_db = std::make_unique<TestDatabase>();
        m_seed = m_db->open("seed");
        m_fakes = std::make_unique<fakes::ScopedFakes>();
    }

    void cleanup()
    {
        if (firstOpeningOfItsProcess())
            return;
        db::closeConnection();
        m_fakes.reset();
        m_seed = QSqlDatabase();
        db::closeConnection("seed");
        m_db.reset();
    }

    // The first opening of a process, before any connection: the driver plugin is made on the
    // thread that starts the opening, before the opening's thread can need it, and never moved.
    // Run in a process of its own, where no connection was opened before.
    void driverPluginMadeBeforeTheOpeningsThread()
    {
        if (!firstOpeningOfItsProcess()) {
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("XW_FIRST_OPENING", "1");
            child.setProcessEnvironment(env);
            child.start(QCoreApplication::applicationFilePath(), {"driverPluginMadeBeforeTheOpeningsThread"});
            QVERIFY(child.waitForFinished(60000));
            QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, child.readAll().constData());
            return;
        }
        QVERIFY(!QSqlDatabase::contains(db::kProgramConnection));
        QInternal::registerCallback(QInternal::EventNotifyCallback, noteMoves);
        {
            // No such data source: the opening fails after its thread made the connection's driver.
            Xwdeclr::Opening opening("xw_no_such_source", "rep", "ticket");
            QVERIFY(opening.result().openError);
        }
        QInternal::unregisterCallback(QInternal::EventNotifyCallback, noteMoves);
        QCOMPARE(g_pluginsMoved.load(), 0);
        // The plugin is the one the opening used.
        QVERIFY(QSqlDatabase::isDriverAvailable("QODBC"));
    }

    void manyOpenings_data()
    {
        QTest::addColumn<int>("cpus");
        QTest::newRow("one CPU") << 1;
        QTest::newRow("two CPUs") << 2;
    }

    void manyOpenings()
    {
        QFETCH(int, cpus);
        cpu_set_t all;
        QCOMPARE(sched_getaffinity(0, sizeof all, &all), 0);
        cpu_set_t held;
        CPU_ZERO(&held);
        for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < cpus; ++cpu) {
            if (CPU_ISSET(cpu, &all)) {
                CPU_SET(cpu, &held);
                ++taken;
            }
        }
        if (CPU_COUNT(&held) < cpus)
            QSKIP("fewer CPUs than the row needs");
        // The opening's thread takes the mask of the thread that makes it.
        QCOMPARE(sched_setaffinity(0, sizeof held, &held), 0);
        struct Restore
        {
            cpu_set_t mask;
            ~Restore() { sched_setaffinity(0, sizeof mask, &mask); }
        } restore{all};

        qt::addUser(m_seed, "rep", "pw");
        qt::addDealer(m_seed, 85.0, 60.0, 70.0, 1.25);
        qt::setPriceDate(m_seed, m_fakes->clock.today());
        const QDate today = m_fakes->clock.today();
        qt::addAppointment(m_seed, today);
        const int rep = db::scalar(m_seed, db::sqlText(m_seed, "SELECT {ID} FROM {Users} WHERE {login} = 'rep'")).toInt();
        const QDate cutoff = today.addDays(-30);

        {
            QMutexLocker hold(&g_lock);
            g_warnings.clear();
        }
        g_previous = qInstallMessageHandler(collect);
        struct Uninstall
        {
            ~Uninstall() { qInstallMessageHandler(g_previous); }
        } uninstall;
        for (int i = 0; i < 200; ++i) {
            // Every fourth with a ticket that is refused: the thread hands over without reading on.
            const bool refused = i % 4 == 3;
            const QString ticket = refused ? QString("made up") : LaunchTicket::issue(m_seed, rep);
            {
                Xwdeclr::Opening opening(m_db->dsn(), "rep", ticket);
                opening.read(cutoff, today);
                const Xwdeclr::Opening::Result& r = opening.result();
                QVERIFY2(!r.openError && !r.loginError && r.admitted != refused, qPrintable(QString("opening %1").arg(i)));
                const QSqlDatabase conn = db::programConnection();
                QVERIFY(conn.isOpen());
                QCOMPARE(conn.driver()->thread(), QThread::currentThread());
                if (refused) {
                    QCOMPARE(db::scalar(conn, db::sqlText(conn, "SELECT count(*) FROM {Users}")).toInt(), 1);
                } else {
                    // Read ahead on the opening's thread, taken here.
                    QCOMPARE(StartStore::appointmentsOn(conn, today), 1);
                    QCOMPARE(StartStore::dealerRates(conn).value(0).toDouble(), 85.0);
                    // The same reads again: on a server the statements the opening's thread prepared.
                    {
                        const StartStore::ReadAhead again(conn, cutoff, today);
                        QCOMPARE(StartStore::appointmentsOn(conn, today), 1);
                        QCOMPARE(StartStore::followUpsOn(conn, today), 0);
                        QCOMPARE(StartStore::priceData(conn)->version, QString("U.S."));
                    }
                    // A write, and the same statement the opening's thread ran.
                    const QString next = LaunchTicket::issue(conn, rep);
                    QVERIFY(LaunchTicket::redeem(conn, rep, next));
                }
            }
            db::closeConnection();
        }
        QMutexLocker hold(&g_lock);
        QCOMPARE(g_warnings, QStringList{});
    }
};

XW_TEST_MAIN(tst_OpeningThreads, true)
#include "tst_OpeningThreads.moc"
