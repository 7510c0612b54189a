#pragma once
#include "DbError.h"

#include <QSqlDatabase>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

class QObject;

namespace db {

// A long read that goes on beside a window: on a thread of its own, over a connection of its own
// opened as the given one was (a connection serves only the thread that opened it). The work
// reads through BlockReader or its own queries, not through the statement helpers of Sql.h,
// which keep statements for the program's thread; it looks at stop between blocks of rows and
// gives up when it is set. When the work is over, done runs on the receiver's thread, unless
// this object went first.
class ReadAside
{
public:
    using Work = std::function<void(const QSqlDatabase& conn, const std::atomic<bool>& stop)>;

    ReadAside(const QSqlDatabase& like, Work work, QObject* receiver, std::function<void()> done);
    // Stops the work and waits for its thread.
    ~ReadAside();
    ReadAside(const ReadAside&) = delete;
    ReadAside& operator=(const ReadAside&) = delete;

    // Waits until the work is over; its failure, if it failed.
    const std::optional<DbError>& wait();
    bool finished() const { return m_finished; }

private:
    std::optional<DbError> m_error;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_finished{false};
    std::shared_ptr<std::atomic<bool>> m_wanted;
    std::thread m_thread; // last: it starts once everything above is ready
};

} // namespace db
