#pragma once
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <functional>
#include <future>
#include <memory>
#include <type_traits>

namespace db {

// The result of a step run beside: like the future of std::async, leaving it waits for the step,
// which may still use what the one who started it holds.
template <class T>
class Beside
{
public:
    Beside() = default;
    explicit Beside(std::future<T> result) : m_result(std::move(result)) {}
    Beside(Beside&&) = default;
    Beside& operator=(Beside&& other)
    {
        wait();
        m_result = std::move(other.m_result);
        return *this;
    }
    ~Beside() { wait(); }

    bool valid() const { return m_result.valid(); }
    T get() { return m_result.get(); }
    void wait() const
    {
        if (m_result.valid())
            m_result.wait();
    }

private:
    std::future<T> m_result;
};

// Runs a step of a load (reading a file, encoding rows) on the loads' threads, beside the
// connection's thread. The threads are kept for the program's run, one fewer than the cores: a
// thread made for each block costs its start and the fresh memory of an allocator arena of its
// own, and on a busy machine more threads than cores only wait for each other. Only one step at
// a time may wait here for others.
template <class Work>
auto runBeside(Work&& work) -> Beside<std::invoke_result_t<std::decay_t<Work>&>>
{
    static QThreadPool* const pool = [] {
        auto* p = new QThreadPool; // never destroyed: its threads may outlive static destruction
        p->setMaxThreadCount(std::max(2, QThread::idealThreadCount() - 1));
        p->setExpiryTimeout(-1);
        return p;
    }();
    using Result = std::invoke_result_t<std::decay_t<Work>&>;
    auto task = std::make_shared<std::packaged_task<Result()>>(std::forward<Work>(work));
    Beside<Result> done(task->get_future());
    pool->start([task] { (*task)(); });
    return done;
}

} // namespace db
