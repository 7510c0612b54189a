#pragma once
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <type_traits>

namespace db {

// A step handed to the loads' threads: it runs once, on whichever thread comes to it first.
struct BesideStep
{
    std::atomic<bool> begun{false};
    std::function<void()> run;

    void runOnce()
    {
        if (begun.exchange(true))
            return;
        run();
        run = nullptr; // what the step holds goes here, on the thread that ran it
    }
};

// The result of a step run beside: like the future of std::async, leaving it waits for the step,
// which may still use what the one who started it holds. Waiting for a step that no thread has
// begun runs it on the waiting thread, so that steps which wait for steps of their own (several
// loads at once, each building its block in parts) never all wait for threads that all wait.
template <class T>
class Beside
{
public:
    Beside() = default;
    Beside(std::shared_ptr<BesideStep> step, std::future<T> result) : m_step(std::move(step)), m_result(std::move(result)) {}
    Beside(Beside&&) = default;
    Beside& operator=(Beside&& other)
    {
        wait();
        m_step = std::move(other.m_step);
        m_result = std::move(other.m_result);
        return *this;
    }
    ~Beside() { wait(); }

    bool valid() const { return m_result.valid(); }
    T get()
    {
        claim();
        return m_result.get();
    }
    void wait()
    {
        claim();
        if (m_result.valid())
            m_result.wait();
    }

private:
    void claim()
    {
        if (m_step)
            std::exchange(m_step, nullptr)->runOnce();
    }

    std::shared_ptr<BesideStep> m_step;
    std::future<T> m_result;
};

// Runs a step of a load (reading a file, encoding rows) on the loads' threads, beside the
// connection's thread. The threads are kept for the program's run, one fewer than the cores: a
// thread made for each block costs its start and the fresh memory of an allocator arena of its
// own, and on a busy machine more threads than cores only wait for each other.
// One pool for the whole program (a function of its own: a static in the template below would
// make a pool for every kind of step).
inline QThreadPool& loadThreads()
{
    static QThreadPool* const pool = [] {
        auto* p = new QThreadPool; // never destroyed: its threads may outlive static destruction
        p->setMaxThreadCount(std::max(2, QThread::idealThreadCount() - 1));
        p->setExpiryTimeout(-1);
        return p;
    }();
    return *pool;
}

template <class Work>
auto runBeside(Work&& work) -> Beside<std::invoke_result_t<std::decay_t<Work>&>>
{
    using Result = std::invoke_result_t<std::decay_t<Work>&>;
    auto task = std::make_shared<std::packaged_task<Result()>>(std::forward<Work>(work));
    auto step = std::make_shared<BesideStep>();
    step->run = [task] { (*task)(); };
    Beside<Result> done(step, task->get_future());
    loadThreads().start([step] { step->runOnce(); });
    return done;
}

} // namespace db
