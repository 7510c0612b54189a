// A read beside a window hands back its rows or its failure on the window's thread, and stops
// whatever step it is in without the window waiting for it; the reading thread goes on at once.
#include "TestMain.h"

#include "db/BlockSelect.h"
#include "db/DbError.h"
#include "db/ReadAside.h"

#include <QElapsedTimer>
#include <QThread>
#include <optional>

namespace {

using Numbers = QList<qint64>;
using Aside = db::ReadAside<Numbers>;

constexpr qint64 kStopMs = 50;

// Numbers 1 to n from the database itself, so that the reading is the driver's.
QString numbersTo(int n)
{
    return QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) SELECT i FROM n").arg(n);
}

// Reads them in blocks of a hundred, looking at stop between blocks; reached is set once the
// first block is in. Slowly: a block a millisecond, so that a read of many is long.
Numbers readNumbers(const QSqlDatabase& conn, const std::atomic<bool>& stop, int n, std::atomic<bool>* reached = nullptr)
{
    Numbers out;
    db::BlockReader reader(conn, numbersTo(n));
    while (!stop) {
        const db::FetchedRows block = reader.next(100);
        if (block.isEmpty())
            break;
        for (int r = 0; r < block.rowCount(); ++r)
            out << block.value(r, 0).toLongLong();
        if (reached) {
            *reached = true;
            QThread::msleep(1);
        }
    }
    return out;
}

// Both drivers hand a statement's rows over whole when it runs: a long read is many blocks, not
// a long statement.
constexpr int kLong = 100000;

bool waitFor(const std::atomic<bool>& flag, int ms = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!flag && t.elapsed() < ms)
        QThread::msleep(1);
    return flag;
}

} // namespace

class tst_readAside : public QObject
{
    Q_OBJECT

    std::optional<TestDatabase> m_tdb;
    QSqlDatabase m_db;

    // A read aside that goes on until it is stopped, the reading thread busy meanwhile.
    std::unique_ptr<Aside> endless(std::atomic<bool>& reached)
    {
        return std::make_unique<Aside>(
            m_db,
            [&reached](const QSqlDatabase& conn, const std::atomic<bool>& stop) {
                return readNumbers(conn, stop, kLong, &reached);
            },
            this, [] {});
    }

    // Another read aside, after a stopped one, is over in about the time it takes alone: the
    // thread did stop.
    void threadFreeAgain()
    {
        QElapsedTimer t;
        t.start();
        Aside next(m_db, [](const QSqlDatabase& conn, const std::atomic<bool>& stop) { return readNumbers(conn, stop, 3); },
                   nullptr, {});
        QCOMPARE(next.take(), Numbers({1, 2, 3}));
        QVERIFY2(t.elapsed() < 500, qPrintable(QString::number(t.elapsed())));
    }

private slots:
    void initTestCase()
    {
        m_tdb.emplace();
        m_db = m_tdb->open();
    }
    void cleanupTestCase()
    {
        m_db = QSqlDatabase();
        db::closeConnection();
        m_tdb.reset();
    }

    // The rows, whole and in order, handed over on the receiver's thread when the read is over;
    // take() waits for them when asked first.
    void handsBackTheRows()
    {
        bool done = false;
        Qt::HANDLE doneOn = nullptr;
        Aside aside(
            m_db, [](const QSqlDatabase& conn, const std::atomic<bool>& stop) { return readNumbers(conn, stop, 2500); }, this,
            [&] {
                done = true;
                doneOn = QThread::currentThreadId();
            });
        QTRY_VERIFY(done);
        QCOMPARE(doneOn, QThread::currentThreadId());
        QVERIFY(aside.finished());
        const Numbers rows = aside.take();
        QCOMPARE(rows.size(), 2500);
        QCOMPARE(rows.first(), 1);
        QCOMPARE(rows.last(), 2500);

        Aside waited(m_db, [](const QSqlDatabase& conn, const std::atomic<bool>& stop) { return readNumbers(conn, stop, 10); }, this,
                     {});
        QCOMPARE(waited.take().size(), 10);
    }

    // A failing statement, and a failure of the work's own: take() throws it, done still runs.
    void handsBackTheFailure_data()
    {
        QTest::addColumn<bool>("ownFailure");
        QTest::newRow("the database refuses the statement") << false;
        QTest::newRow("the work fails") << true;
    }
    void handsBackTheFailure()
    {
        QFETCH(bool, ownFailure);
        bool done = false;
        Aside aside(
            m_db,
            [ownFailure](const QSqlDatabase& conn, const std::atomic<bool>&) -> Numbers {
                if (ownFailure)
                    throw db::DbError(-1, "read failed");
                db::BlockReader reader(conn, "SELECT missing FROM no_such_table");
                reader.next(10);
                return {};
            },
            this, [&] { done = true; });
        QTRY_VERIFY(done);
        try {
            aside.take();
            QFAIL("no failure handed back");
        } catch (const db::DbError& e) {
            if (ownFailure)
                QCOMPARE(e.description(), "read failed");
            else
                QVERIFY2(e.description().contains("no_such_table", Qt::CaseInsensitive)
                             || e.description().contains("no such table", Qt::CaseInsensitive),
                         qPrintable(e.description()));
        }
        threadFreeAgain();
    }

    // Stopped in any step: waiting behind another read, opening its connection, between blocks
    // of rows, in the work's own loop, and read but not yet handed over. The stop returns within
    // a few milliseconds, done never runs, the connection is gone and the thread goes on.
    void stoppingInAnyStep_data()
    {
        QTest::addColumn<QString>("step");
        for (const char* step : {"waiting", "connecting", "reading", "working", "handing back"})
            QTest::newRow(step) << QString(step);
    }
    void stoppingInAnyStep()
    {
        QFETCH(QString, step);
        std::atomic<bool> reached{false};
        std::atomic<bool> ran{false};
        bool done = false;
        // Both reading threads busy.
        std::unique_ptr<Aside> before[2];
        std::atomic<bool> beforeReached[2]{false, false};
        if (step == "waiting") {
            for (int i = 0; i < 2; ++i) {
                before[i] = endless(beforeReached[i]);
                QVERIFY(waitFor(beforeReached[i]));
            }
        }
        Aside::Work work;
        if (step == "reading") {
            work = [&](const QSqlDatabase& conn, const std::atomic<bool>& stop) {
                ran = true;
                return readNumbers(conn, stop, kLong, &reached);
            };
        } else if (step == "working") {
            work = [&](const QSqlDatabase&, const std::atomic<bool>& stop) {
                ran = true;
                reached = true;
                Numbers n;
                while (!stop)
                    n << n.size();
                return n;
            };
        } else {
            work = [&](const QSqlDatabase& conn, const std::atomic<bool>& stop) {
                ran = true;
                return readNumbers(conn, stop, 10);
            };
        }
        auto aside = std::make_unique<Aside>(m_db, work, this, [&] { done = true; });
        if (step == "reading" || step == "working")
            QVERIFY(waitFor(reached));
        // Waited for without letting events run: done stays posted, not delivered.
        for (int i = 0; step == "handing back" && !aside->finished() && i < 10000; ++i)
            QThread::msleep(1);
        QElapsedTimer t;
        t.start();
        aside.reset();
        QVERIFY2(t.elapsed() < kStopMs, qPrintable(QString::number(t.elapsed())));
        if (step == "waiting") {
            t.restart();
            before[0].reset();
            before[1].reset();
            QVERIFY2(t.elapsed() < kStopMs, qPrintable(QString::number(t.elapsed())));
            QVERIFY(!ran);
        }
        threadFreeAgain();
        // What was given up ends soon after, its connection with it.
        t.restart();
        db::waitForReadsAside();
        QVERIFY2(t.elapsed() < 500, qPrintable(QString::number(t.elapsed())));
        for (const QString& name : QSqlDatabase::connectionNames())
            QVERIFY2(!name.startsWith("aside-"), qPrintable(name));
        QCoreApplication::processEvents();
        QVERIFY(!done);
    }
};

XW_TEST_MAIN(tst_readAside, true)
#include "tst_readAside.moc"
