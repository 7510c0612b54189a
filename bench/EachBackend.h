#pragma once
#include <QCoreApplication>
#include <QProcess>
#include <QStringList>
#include <cstdio>

namespace bench {

// The test database harness serves one backend per process, so a benchmark runs itself again for
// each backend (XW_TEST_BACKEND) and each argument list given; PostgreSQL only where XW_PG_HOST
// names a server. Returns the runs' exit codes or-ed together.
inline int runOnEachBackend(const QList<QStringList>& runs)
{
    int status = 0;
    for (const char* backend : {"sqlite", "pg"}) {
        if (QByteArray(backend) == "pg" && qEnvironmentVariableIsEmpty("XW_PG_HOST")) {
            std::printf("PostgreSQL: no server named in XW_PG_HOST; not measured\n");
            continue;
        }
        for (const QStringList& args : runs) {
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("XW_TEST_BACKEND", backend);
            child.setProcessEnvironment(env);
            child.setProcessChannelMode(QProcess::ForwardedChannels);
            child.start(QCoreApplication::applicationFilePath(), args);
            child.waitForFinished(-1);
            status |= child.exitCode();
        }
    }
    return status;
}

} // namespace bench
