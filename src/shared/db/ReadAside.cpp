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

// The one thread that reads aside, started at the first read and kept until the program ends.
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
            if (!m_thread.joinable())
                m_thread = std::thread([this] { run(); });
        }
        m_wake.notify_one();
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
        m_wake.notify_one();
        if (m_thread.joinable())
            m_thread.join();
    }

    void run()
    {
        for (int serial = 1;; ++serial) {
            std::shared_ptr<Job> job;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return m_quit || !m_jobs.empty(); });
                if (m_jobs.empty())
                    return;
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
            }
            work(job, QStringLiteral("aside-%1").arg(serial));
            job.reset();
            bool idle = false;
            {
                const std::lock_guard lock(m_mutex);
                idle = m_jobs.empty();
            }
            // What the rows took goes back to the system, not only to this thread's arena.
            if (idle)
                malloc_trim(0);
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
    std::deque<std::shared_ptr<Job>> m_jobs;
    bool m_quit = false;
    std::thread m_thread;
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
