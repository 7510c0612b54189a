#include "TestMain.h"

#include "db/LoadThreads.h"

#include <QThread>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <stdexcept>
#include <vector>

// The loads' threads: steps run beside, their results and failures, and steps that wait for
// steps of their own.
class tst_loadThreads : public QObject
{
    Q_OBJECT

private slots:
    // Several loads at once, each step waiting for parts of its own, more of them than the
    // threads: every part runs and every step finishes (a step waiting for parts no thread is free
    // to begin would wait for ever).
    void stepsWaitingForTheirOwnParts_data()
    {
        QTest::addColumn<int>("steps");
        const int threads = std::max(2, QThread::idealThreadCount() - 1);
        QTest::newRow("one") << 1;
        QTest::newRow("as many as the threads") << threads;
        QTest::newRow("four times the threads") << 4 * threads;
    }
    void stepsWaitingForTheirOwnParts()
    {
        QFETCH(int, steps);
        std::atomic<int> parts{0};
        // Every step is handed over before any starts its parts, so that the steps hold every thread.
        std::promise<void> open;
        const std::shared_future<void> gate = open.get_future().share();
        auto all = std::async(std::launch::async, [&] {
            std::vector<db::Beside<int>> outer;
            for (int s = 0; s < steps; ++s)
                outer.push_back(db::runBeside([&parts, gate] {
                    gate.wait();
                    std::vector<db::Beside<int>> own;
                    for (int p = 0; p < 3; ++p)
                        own.push_back(db::runBeside([&parts, p] {
                            ++parts;
                            QThread::msleep(2);
                            return p;
                        }));
                    int sum = 0;
                    for (db::Beside<int>& b : own)
                        sum += b.get();
                    return sum;
                }));
            open.set_value();
            int total = 0;
            for (db::Beside<int>& b : outer)
                total += b.get();
            return total;
        });
        if (all.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
            // The threads wait for each other: nothing ends the process otherwise.
            std::fprintf(stderr, "FAIL: the steps waited for each other\n");
            std::_Exit(1);
        }
        QCOMPARE(all.get(), 3 * steps);
        QCOMPARE(parts.load(), 3 * steps);
    }

    // A step's failure comes back from get(); a step left without get() still runs.
    void failureAndLeaving()
    {
        db::Beside<int> failing = db::runBeside([]() -> int { throw std::runtime_error("refused"); });
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, failing.get());
        std::atomic<bool> ran{false};
        {
            db::Beside<void> left = db::runBeside([&ran] { ran = true; });
        }
        QVERIFY(ran);
    }
};

XW_TEST_MAIN(tst_loadThreads, false)
#include "tst_loadThreads.moc"
