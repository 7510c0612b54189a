#include "SideBySideCopy.h"
#include "DuplicateLog.h"
#include "TableCopy.h"

#include "MdbFile.h"
#include "db/Connection.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace conversion {

namespace {

// Thrown into a copy once a table before it failed: its work is given up.
struct GivenUp
{
};

} // namespace

SideBySideCopy::SideBySideCopy(const QSqlDatabase& dest, const QString& runStamp, QList<Table> tables)
    : m_dest(dest), m_runStamp(runStamp), m_tables(std::move(tables))
{
}

void SideBySideCopy::run(int lanes, const std::function<void(const QString&)>& status,
                         const std::function<void(qint64)>& rowsRead)
{
    const int n = int(m_tables.size());
    std::mutex m;
    std::condition_variable changed;
    int next = 0;       // the next table a lane takes
    int committed = 0;  // the tables committed, from the first on
    int failed = -1;    // the first table in order that failed
    bool stop = false;  // the caller gave up the run
    std::exception_ptr failure;
    std::vector<char> opened(size_t(n), 0); // its source file opened, so its status is told
    int running = 0;
    std::atomic<qint64> rows{0};
    // Under m: whether a table's work no longer counts.
    auto givenUp = [&](int t) { return stop || (failed >= 0 && failed < t); };

    auto lane = [&](int number) {
        const QString name = QStringLiteral("conversion-%1").arg(number);
        std::optional<QSqlDatabase> conn;
        while (true) {
            int t = 0;
            {
                const std::lock_guard lock(m);
                if (next >= n || givenUp(next))
                    break;
                t = next++;
            }
            const Table& table = m_tables.at(t);
            const bool logs = !table.converter->logTable.isEmpty();
            const DuplicateLog::Mark mark = logs ? DuplicateLog::mark(m_runStamp, table.converter->logTable) : DuplicateLog::Mark{};
            std::exception_ptr error;
            try {
                if (!conn)
                    conn = db::openSibling(m_dest, name);
                const mdb::MdbFile file(table.path);
                {
                    const std::lock_guard lock(m);
                    opened[size_t(t)] = 1;
                }
                changed.notify_all();
                CopyContext context{file, *conn, m_runStamp, [&, t](qint64 read) {
                                        rows += read;
                                        const std::lock_guard lock(m);
                                        if (givenUp(t))
                                            throw GivenUp();
                                    },
                                    [&, t] {
                                        std::unique_lock lock(m);
                                        changed.wait(lock, [&] { return committed == t || givenUp(t); });
                                        if (givenUp(t))
                                            throw GivenUp();
                                    }};
                copyTable(*table.converter, context);
            } catch (...) {
                error = std::current_exception();
            }
            {
                std::unique_lock lock(m);
                if (!error)
                    committed = t + 1; // its turn had come before its commit
                else {
                    // A failure counts only once the tables before it are committed.
                    changed.wait(lock, [&] { return committed == t || givenUp(t); });
                    if (!givenUp(t)) {
                        failed = t;
                        failure = error;
                    } else if (logs)
                        DuplicateLog::takeBack(mark);
                }
            }
            changed.notify_all();
        }
        conn.reset();
        db::closeConnection(name);
        {
            const std::lock_guard lock(m);
            --running;
        }
        changed.notify_all();
    };

    std::vector<std::thread> threads;
    running = std::max(1, std::min(lanes, n));
    for (int i = 0; i < running; ++i)
        threads.emplace_back(lane, i);

    // What the caller is told, on its own thread: each table's status as its turn comes.
    int told = 0;
    qint64 toldRows = 0;
    auto tell = [&] {
        QStringList statuses;
        bool over = false;
        {
            std::unique_lock lock(m);
            changed.wait_for(lock, std::chrono::milliseconds(50));
            while (told < n && told <= committed && opened[size_t(told)] && (failed < 0 || told <= failed))
                statuses << m_tables.at(told++).status;
            over = running == 0;
        }
        for (const QString& s : statuses)
            if (status)
                status(s);
        if (const qint64 now = rows; now != toldRows && rowsRead)
            rowsRead(toldRows = now);
        return over;
    };
    try {
        while (!tell()) {
        }
    } catch (...) {
        {
            const std::lock_guard lock(m);
            stop = true;
        }
        changed.notify_all();
        for (std::thread& t : threads)
            t.join();
        throw;
    }
    for (std::thread& t : threads)
        t.join();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace conversion
