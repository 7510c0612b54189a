#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <sys/types.h>

namespace mdb {

// One run of xwmdbread. Plain pipes rather than QProcess: QProcess reads all
// the helper writes into memory whenever the event loop runs, and callers do
// run it between rows; a pipe the caller has not read holds the helper back,
// so a long table streams through a fixed amount of memory.
class HelperProcess
{
public:
    HelperProcess() = default;
    ~HelperProcess();
    HelperProcess(const HelperProcess&) = delete;
    HelperProcess& operator=(const HelperProcess&) = delete;

    // The helper beside the running program (in the build tree, test and
    // benchmark programs are beside it too); empty when there is none.
    static QString helperPath();
    // How long the helper may stay silent before it counts as hung:
    // XWMDB_TIMEOUT_MS if set, else 60 seconds.
    static int silenceTimeoutMs();

    // Throws std::runtime_error when the helper cannot be started.
    void start(const QStringList& arguments);
    // Up to max bytes of the stream. 0 at its end; -1 when the helper stayed
    // silent for the timeout (it is then killed).
    qint64 read(char* buffer, qint64 max);
    // Ends the helper if it still runs, and collects it. Returns how it
    // ended, for messages ("stopped on signal 11 (...)"): empty for exit 0.
    QString finish(bool kill);
    // The last lines the helper wrote to its standard error.
    QString stderrTail() const;

private:
    void drainStderr();

    pid_t m_pid = -1;
    int m_dataFd = -1;
    int m_errFd = -1;
    QByteArray m_err;
    QString m_exit;
};

} // namespace mdb
