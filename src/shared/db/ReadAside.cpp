#include "ReadAside.h"

#include <QMetaObject>
#include <QObject>
#include <QString>
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <malloc.h>
#include <mutex>
#include <thread>
#include <vector>

namespace db {

namespace aside {

struct Job
{
    QString source;
    ReadAsideBase::Steps steps;
    std::function<void()> done;
    std::atomic<bool> stop{false};

    std::mutex mutex;
    std::condition_variable over;
    bool finished = false;
    std::optional<DbError> error;
    QObject* receiver = nullptr; // nullptr once the read aside is gone
};

namespace {

// The threads that read aside, started at the first read and kept until the program ends: what
// they allocate is reused by the next reads, not left in an allocator arena per thread. Two, so
// that a read given up that is still in the driver does not hold up the next.
class Reader
{
public:
    static Reader& instance()
    {
        static Reader reader;
        return reader;
    }

    void add(std::shared_ptr<Job> job)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_jobs.push_back(std::move(job));
            if (m_threads.empty())
                for (int i = 0; i < 2; ++i)
                    m_threads.emplace_back([this] { run(); });
        }
        m_wake.notify_one();
    }

    void waitUntilIdle()
    {
        std::unique_lock lock(m_mutex);
        m_idle.wait(lock, [this] { return m_jobs.empty() && m_busy == 0; });
    }

    // Takes a job out that has not begun; false when it has.
    bool withdraw(const std::shared_ptr<Job>& job)
    {
        const std::lock_guard lock(m_mutex);
        const auto it = std::find(m_jobs.begin(), m_jobs.end(), job);
        if (it == m_jobs.end())
            return false;
        m_jobs.erase(it);
        return true;
    }

private:
    ~Reader()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_quit = true;
            for (const std::shared_ptr<Job>& job : m_jobs)
                job->stop = true;
        }
        m_wake.notify_all();
        for (std::thread& t : m_threads)
            t.join();
    }

    void run()
    {
        for (;;) {
            std::shared_ptr<Job> job;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return m_quit || !m_jobs.empty(); });
                if (m_jobs.empty())
                    return;
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
                ++m_busy;
            }
            work(job, QStringLiteral("aside-%1").arg(++m_serial));
            job.reset();
            bool idle = false;
            {
                const std::lock_guard lock(m_mutex);
                idle = m_jobs.empty();
            }
            // What the rows took goes back to the system, not only to this thread's arena.
            if (idle)
                malloc_trim(0);
            {
                const std::lock_guard lock(m_mutex);
                --m_busy;
            }
            m_idle.notify_all();
        }
    }

    static void work(const std::shared_ptr<Job>& shared, const QString& name)
    {
        Job& job = *shared;
        std::optional<DbError> error;
        if (!job.stop) {
            try {
                {
                    QSqlDatabase conn = QSqlDatabase::cloneDatabase(job.source, name);
                    if (!job.stop) {
                        if (!conn.open())
                            throw DbError(conn.lastError());
                        job.steps(conn, job.stop);
                        conn.close();
                    }
                }
            } catch (const DbError& e) {
                error = e;
            } catch (const std::exception& e) {
                error = DbError(-1, QString::fromLocal8Bit(e.what()));
            }
            QSqlDatabase::removeDatabase(name);
        }
        // The steps may hold the rows read: they go here, on this thread.
        job.steps = nullptr;
        const std::lock_guard lock(job.mutex);
        job.error = std::move(error);
        job.finished = true;
        job.over.notify_all();
        // Posted while the read aside cannot go: its receiver is alive now.
        if (job.receiver && job.done)
            QMetaObject::invokeMethod(
                job.receiver,
                [shared] {
                    std::unique_lock lock(shared->mutex);
                    const bool wanted = shared->receiver != nullptr;
                    lock.unlock();
                    if (wanted)
                        shared->done();
                },
                Qt::QueuedConnection);
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::shared_ptr<Job>> m_jobs;
    int m_busy = 0;
    std::atomic<int> m_serial{0};
    bool m_quit = false;
    std::vector<std::thread> m_threads;
};

} // namespace

} // namespace aside

ReadAsideBase::ReadAsideBase(const QSqlDatabase& like, Steps steps, QObject* receiver, std::function<void()> done)
    : m_job(std::make_shared<aside::Job>())
{
    m_job->source = like.connectionName();
    m_job->steps = std::move(steps);
    m_job->done = std::move(done);
    m_job->receiver = receiver;
    aside::Reader::instance().add(m_job);
}

ReadAsideBase::~ReadAsideBase()
{
    m_job->stop = true;
    if (aside::Reader::instance().withdraw(m_job))
        return;
    // Begun: it ends on the reading thread, which drops what it read.
    const std::lock_guard lock(m_job->mutex);
    m_job->receiver = nullptr;
}

void ReadAsideBase::stop()
{
    m_job->stop = true;
    if (aside::Reader::instance().withdraw(m_job))
        return;
    std::unique_lock lock(m_job->mutex);
    m_job->receiver = nullptr;
    m_job->over.wait(lock, [this] { return m_job->finished; });
}

void waitForReadsAside()
{
    aside::Reader::instance().waitUntilIdle();
}

bool ReadAsideBase::finished() const
{
    const std::lock_guard lock(m_job->mutex);
    return m_job->finished;
}

std::optional<DbError> ReadAsideBase::waitOver()
{
    std::unique_lock lock(m_job->mutex);
    m_job->over.wait(lock, [this] { return m_job->finished; });
    return m_job->error;
}

} // namespace db
