/*
 * Starts a program fully detached. A first child makes a new session, forks the program, reports
 * its process id through a close-on-exec pipe and exits at once, so waitpid here returns quickly
 * and the program is not this process's child. An optional secret reaches the program's standard
 * input through a second pipe that is filled before forking. The parent reads the report to tell a
 * started program from a failed fork or exec.
 */
#include "DetachedProgramStarter.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {

namespace {

// Everything a pipe holds before a write would block; a secret is far shorter.
constexpr qsizetype kPipeCapacity = 65536;

// Leaves fd at -1, so a second call on the same variable does nothing.
void closeFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// Continues after short writes and EINTR; a failed or zero-byte write gives false.
bool writeAll(int fd, const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

// Returns the bytes read before end of file or an error, so a short count tells the caller that
// the writer stopped early.
qsizetype readAll(int fd, void* buffer, qsizetype size)
{
    qsizetype done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, static_cast<char*>(buffer) + done, size_t(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    return done;
}

} // namespace

StartResult DetachedProgramStarter::startPath(const QString& path, const QStringList& arguments, const QString& secret)
{
    StartResult result;
    result.program = path;
    result.arguments = arguments;
    result.error = checkProgram(path);
    if (!result.error.isEmpty())
        return result;

    // Everything the child needs is made before fork: after it only async-signal-safe calls.
    QList<QByteArray> argvBytes{QFile::encodeName(path)};
    for (const QString& a : arguments)
        argvBytes << a.toLocal8Bit();
    std::vector<char*> argv;
    for (QByteArray& a : argvBytes)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());

    int input[2] = {-1, -1};
    if (!secret.isNull()) {
        const QByteArray bytes = secret.toUtf8();
        // No child is running yet, so the whole secret must fit in the pipe without a reader, or
        // the write would block.
        if (bytes.size() > kPipeCapacity || ::pipe2(input, O_CLOEXEC) != 0
            || !writeAll(input[1], bytes.constData(), bytes.size())) {
            closeFd(input[0]);
            closeFd(input[1]);
            result.error = QStringLiteral("Could not start %1: the password cannot be handed over").arg(path);
            return result;
        }
        closeFd(input[1]);
    }
    // The child reports the program's process id, then, if exec fails, its errno; the pipe
    // closes by itself when exec succeeds.
    int report[2] = {-1, -1};
    if (::pipe2(report, O_CLOEXEC) != 0) {
        closeFd(input[0]);
        result.error = QStringLiteral("Could not start %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return result;
    }

    const pid_t child = ::fork();
    if (child == 0) {
        ::setsid();
        const pid_t program = ::fork();
        // Nonzero covers both the first child, which reports the pid, and a failed fork, which
        // reports -1 and exits with status 1.
        if (program != 0) {
            ::write(report[1], &program, sizeof program);
            ::_exit(program < 0 ? 1 : 0);
        }
        if (input[0] >= 0)
            ::dup2(input[0], STDIN_FILENO); // the copy does not close on exec
        // If chdir fails, execv is skipped and chdir's errno is reported.
        if (::chdir(folder.constData()) == 0)
            ::execv(argv[0], argv.data());
        const int error = errno;
        ::write(report[1], &error, sizeof error);
        ::_exit(127);
    }
    // Closing this end lets the reads below see end of file once both children have exec'd or
    // exited.
    closeFd(report[1]);
    closeFd(input[0]);
    int error = 0;
    pid_t program = -1;
    if (child < 0) {
        error = errno;
    } else {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        if (readAll(report[0], &program, sizeof program) != sizeof program || program < 0)
            error = EAGAIN;
        else if (readAll(report[0], &error, sizeof error) != sizeof error)
            error = 0;
    }
    closeFd(report[0]);
    if (error != 0) {
        result.error = QStringLiteral("Could not start %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(error)));
        return result;
    }
    result.ok = true;
    result.pid = program;
    return result;
}

} // namespace platform
