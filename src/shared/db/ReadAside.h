#pragma once
#include "DbError.h"

#include <QSqlDatabase>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QObject;

namespace db {

namespace aside {
struct Job;
}

// What every read aside shares; see ReadAside below.
class ReadAsideBase
{
public:
    using Steps = std::function<void(const QSqlDatabase& conn, const std::atomic<bool>& stop)>;

    ReadAsideBase(const ReadAsideBase&) = delete;
    ReadAsideBase& operator=(const ReadAsideBase&) = delete;
    bool finished() const;
    // Stops the work and waits until it is over and its connection closed: within a block of
    // rows, or the time the driver takes to run the statement when it is running it (both
    // drivers hand a statement's rows over whole). Done no longer runs.
    void stop();

protected:
    ReadAsideBase(const QSqlDatabase& like, Steps steps, QObject* receiver, std::function<void()> done);
    // Stops the work and returns at once: work that has not begun never does; work that has stops
    // at its next look at stop, and the reading thread drops what it read.
    ~ReadAsideBase();
    // Waits until the work is over; its failure, if it failed.
    std::optional<DbError> waitOver();

private:
    std::shared_ptr<aside::Job> m_job;
};

// A long read that goes on beside a window: on one of the program's two reading threads
// (long-lived, so that what they allocate is reused, not left behind in an allocator arena per
// thread), over a connection of its own opened as the given one was (a connection serves only the
// thread that opened it). Reads aside run in the order they were asked for. The work reads through BlockReader or its own
// queries, not through the statement helpers of Sql.h, which keep statements for the program's
// thread; it looks at stop often (between blocks of rows, every few hundred rows it measures) and
// gives up when it is set. When the work is over, done runs on the receiver's thread, unless this
// object went first.
template <class Rows>
class ReadAside : public ReadAsideBase
{
public:
    using Work = std::function<Rows(const QSqlDatabase& conn, const std::atomic<bool>& stop)>;

    ReadAside(const QSqlDatabase& like, Work work, QObject* receiver, std::function<void()> done)
        : ReadAside(std::make_shared<Rows>(), like, std::move(work), receiver, std::move(done))
    {
    }

    // Waits until the work is over and hands over its rows; throws DbError when it failed.
    Rows take()
    {
        if (std::optional<DbError> error = waitOver())
            throw *error;
        return std::move(*m_rows);
    }

private:
    ReadAside(std::shared_ptr<Rows> rows, const QSqlDatabase& like, Work work, QObject* receiver, std::function<void()> done)
        : ReadAsideBase(
              like, [rows, work = std::move(work)](const QSqlDatabase& conn, const std::atomic<bool>& stop) { *rows = work(conn, stop); },
              receiver, std::move(done)),
          m_rows(std::move(rows))
    {
    }

    std::shared_ptr<Rows> m_rows;
};

// Waits until the reading thread has nothing left to do (reads given up end there too).
void waitForReadsAside();

} // namespace db
