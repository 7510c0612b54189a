#pragma once
#include <QByteArray>
#include <QFile>
#include <cstring>
#include <malloc.h>

namespace bench {

// A figure of this process in kB from /proc/self/status ("VmRSS:", "VmHWM:"); -1 where none.
inline qint64 statusKb(const char* field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Starts the peak-memory count (VmHWM) afresh from what is resident now.
inline void resetPeak()
{
    malloc_trim(0);
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

} // namespace bench
