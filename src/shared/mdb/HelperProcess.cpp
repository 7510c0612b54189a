/*
 * Runs the xwmdbread helper as a child process with two pipes: one carries its data stream on
 * wire::dataFd, the other collects its standard output and error. start spawns it and keeps the
 * read ends. read waits on both with poll, draining diagnostics so the helper never stalls on a
 * full error pipe, and kills it after silenceTimeoutMs without data. finish closes the data end,
 * gathers remaining diagnostics, reaps the child and records how it ended, which stderrTail and
 * the caller use in messages; the destructor calls finish(true).
 */
#include "HelperProcess.h"
#include "Wire.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace mdb {

namespace {

// drainStderr lets m_err grow to twice this before trimming to the last 4096 bytes, so trimming
// happens only now and then, not on every read.
constexpr qsizetype stderrKeep = 4096;

// Pipe ends above the low numbers, so that placing them on 1, 2 and 3 in the
// helper never meets an end that already sits there.
bool highPipe(int fds[2])
{
    int raw[2];
    if (::pipe2(raw, O_CLOEXEC) != 0)
        return false;
    for (int i = 0; i < 2; ++i) {
        // F_DUPFD_CLOEXEC with 10 gives the lowest free descriptor of 10 or more, still
        // close-on-exec; the original end is closed either way.
        fds[i] = ::fcntl(raw[i], F_DUPFD_CLOEXEC, 10);
        ::close(raw[i]);
    }
    // If either copy failed, the one that succeeded is closed so nothing leaks.
    if (fds[0] < 0 || fds[1] < 0) {
        if (fds[0] >= 0)
            ::close(fds[0]);
        if (fds[1] >= 0)
            ::close(fds[1]);
        return false;
    }
    return true;
}

qint64 nowMs()
{
    timespec ts{};
    // A monotonic clock, so deadlines are not moved by changes to the wall clock.
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

} // namespace

HelperProcess::~HelperProcess()
{
    // Kills a helper that still runs and reaps it, so no child outlives its object.
    finish(true);
}

QString HelperProcess::helperPath()
{
    // Only beside the running program: a path compiled in would leave an installation
    // dependent on its build folder, and run whatever file sits there later.
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    if (self.isEmpty())
        return QString();
    const QFileInfo beside(QFileInfo(self).dir(), QStringLiteral("xwmdbread"));
    return beside.isFile() && beside.isExecutable() ? beside.filePath() : QString();
}

int HelperProcess::silenceTimeoutMs()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("XWMDB_TIMEOUT_MS", &ok);
    // A missing, non-numeric, zero or negative value gives 60000.
    return ok && ms > 0 ? ms : 60000;
}

void HelperProcess::start(const QStringList& arguments)
{
    const QString program = helperPath();
    if (program.isEmpty())
        throw std::runtime_error("the reading program xwmdbread is not installed beside this program");

    int data[2];
    int err[2];
    if (!highPipe(data))
        throw std::runtime_error(std::strerror(errno));
    if (!highPipe(err)) {
        ::close(data[0]);
        ::close(data[1]);
        throw std::runtime_error(std::strerror(errno));
    }
    // If /dev/null cannot be opened, the helper keeps this process's descriptor 0.
    const int devNull = ::open("/dev/null", O_RDONLY | O_CLOEXEC);

    // The byte arrays must outlive posix_spawn, since argv points into their data.
    QList<QByteArray> args;
    args << QFile::encodeName(program);
    for (const QString& a : arguments)
        args << QFile::encodeName(a);
    std::vector<char*> argv;
    for (QByteArray& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (devNull >= 0)
        posix_spawn_file_actions_adddup2(&actions, devNull, 0);
    // Anything libmdb prints, to standard output included, lands with the
    // diagnostics; the data stream has a descriptor of its own.
    posix_spawn_file_actions_adddup2(&actions, err[1], 1);
    // dup2 clears close-on-exec on the target, so 1, 2 and the data descriptor survive exec while
    // the originals above 10 do not.
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_adddup2(&actions, data[1], wire::dataFd);
    // Closes every descriptor above the data descriptor in the child, so the helper holds only 0,
    // 1, 2 and the data end.
    posix_spawn_file_actions_addclosefrom_np(&actions, wire::dataFd + 1);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none;
    sigemptyset(&none);
    sigset_t pipeOnly;
    sigemptyset(&pipeOnly);
    sigaddset(&pipeOnly, SIGPIPE);
    posix_spawnattr_setsigmask(&attr, &none);
    // Whatever SIGPIPE disposition this process has, the helper gets the default, so a write after
    // finish closed the data end ends it instead of blocking.
    posix_spawnattr_setsigdefault(&attr, &pipeOnly);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, argv[0], &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    // The parent drops its write ends; holding them would keep the pipes open and read would never
    // see end-of-file after the helper exits.
    if (devNull >= 0)
        ::close(devNull);
    ::close(data[1]);
    ::close(err[1]);
    // posix_spawn returns its error number instead of setting errno.
    if (rc != 0) {
        ::close(data[0]);
        ::close(err[0]);
        throw std::runtime_error(std::string("xwmdbread cannot be started: ") + std::strerror(rc));
    }
    m_pid = pid;
    m_dataFd = data[0];
    m_errFd = err[0];
    // Clears what a previous run of this object recorded.
    m_exit.clear();
    m_err.clear();
}

void HelperProcess::drainStderr()
{
    char buf[4096];
    // One read per call; poll reported the end readable, so it does not block.
    const ssize_t n = ::read(m_errFd, buf, sizeof buf);
    if (n > 0) {
        m_err.append(buf, n);
        // Example: at 8193 bytes the first 4097 are removed, leaving the last 4096.
        if (m_err.size() > 2 * stderrKeep)
            m_err.remove(0, m_err.size() - stderrKeep);
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        ::close(m_errFd);
        m_errFd = -1;
    }
}

qint64 HelperProcess::read(char* buffer, qint64 max)
{
    if (m_dataFd < 0)
        return 0;
    const int timeout = silenceTimeoutMs();
    // The deadline is fixed per call: output on standard error does not extend it, so a helper
    // that writes only diagnostics for the whole timeout is still killed.
    const qint64 deadline = nowMs() + timeout;
    for (;;) {
        pollfd fds[2] = {{m_dataFd, POLLIN, 0}, {m_errFd, POLLIN, 0}};
        const int count = m_errFd >= 0 ? 2 : 1;
        const qint64 left = deadline - nowMs();
        if (left <= 0) {
            ::kill(m_pid, SIGKILL);
            // The killed child is reaped later by finish.
            return -1;
        }
        const int rc = ::poll(fds, count, static_cast<int>(left));
        if (rc < 0 && errno == EINTR)
            continue;
        // Any poll failure other than EINTR is treated as the end of the stream.
        if (rc < 0)
            return 0;
        // Standard error is drained first so a helper blocked on that pipe can go on writing data.
        if (count == 2 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR)))
            drainStderr();
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = ::read(m_dataFd, buffer, static_cast<size_t>(max));
            if (n < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            // End-of-file or a hard read error closes the data end; later calls return 0 at once.
            if (n <= 0) {
                ::close(m_dataFd);
                m_dataFd = -1;
                return 0;
            }
            return n;
        }
    }
}

QString HelperProcess::finish(bool kill)
{
    if (m_pid > 0) {
        if (kill)
            ::kill(m_pid, SIGKILL);
        // Closing the data end makes a helper still writing get SIGPIPE instead of blocking on a
        // pipe nobody reads.
        if (m_dataFd >= 0) {
            ::close(m_dataFd);
            m_dataFd = -1;
        }
        // Collect what it still has to say; an exiting helper closes its end.
        while (m_errFd >= 0) {
            pollfd p{m_errFd, POLLIN, 0};
            if (::poll(&p, 1, 2000) <= 0)
                break;
            drainStderr();
        }
        int status = 0;
        pid_t r;
        const qint64 deadline = nowMs() + 5000;
        // Checks every 2 ms for up to 5 seconds, then kills the helper and waits for it without a
        // limit.
        while ((r = ::waitpid(m_pid, &status, WNOHANG)) == 0 && nowMs() < deadline) {
            timespec pause{0, 2 * 1000 * 1000};
            nanosleep(&pause, nullptr);
        }
        if (r == 0) {
            ::kill(m_pid, SIGKILL);
            r = ::waitpid(m_pid, &status, 0);
        }
        // A failed waitpid leaves m_exit empty, as does exit code 0.
        if (r == m_pid) {
            if (WIFSIGNALED(status))
                m_exit = QStringLiteral("stopped on signal %1 (%2)")
                             .arg(WTERMSIG(status))
                             .arg(QString::fromLocal8Bit(strsignal(WTERMSIG(status))));
            else if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
                m_exit = QStringLiteral("ended with exit code %1").arg(WEXITSTATUS(status));
        }
        m_pid = -1;
    }
    if (m_errFd >= 0) {
        ::close(m_errFd);
        m_errFd = -1;
    }
    // m_exit survives the call, so a later finish returns the same text.
    return m_exit;
}

QString HelperProcess::stderrTail() const
{
    const QList<QByteArray> lines = m_err.trimmed().split('\n');
    QStringList tail;
    // Walks back over the trimmed lines for the last two non-empty ones, oldest first:
    // "a\nb\n\nc\n" gives "b / c".
    for (qsizetype i = lines.size() - 1; i >= 0 && tail.size() < 2; --i) {
        const QByteArray l = lines[i].trimmed();
        if (!l.isEmpty())
            tail.prepend(QString::fromLocal8Bit(l));
    }
    return tail.join(QStringLiteral(" / "));
}

} // namespace mdb
