#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <sys/types.h>

// Runs the mdbtools programs on a file: the independent reader the tests
// compare against.
class MdbTools
{
public:
    // stdout of the program; throws std::runtime_error when it cannot run or
    // fails.
    static QByteArray run(const QString& program, const QStringList& arguments);
    // mdb-tables -1
    static QStringList tables(const QString& file);
    // mdb-count
    static qint64 count(const QString& file, const QString& table);
    // mdb-export with ISO dates and binary as hex; the header row first.
    static QList<QStringList> exportTable(const QString& file, const QString& table);
    // mdb-schema's column types of one table, e.g. "Text (255)", in order.
    static QList<QPair<QString, QString>> schemaColumns(const QString& file, const QString& table);
    // CSV as mdb-export writes it: ',' between fields, '"' around text with
    // quotes doubled, line ends inside quotes kept.
    static QList<QStringList> parseCsv(const QByteArray& csv);

    // The xwmdbread helpers this process has running.
    static QList<pid_t> helpers();
    // Peak resident memory of a running process in KB (VmHWM); -1 once it
    // is gone. The helper's own figure: getrusage(RUSAGE_CHILDREN) after
    // posix_spawn counts the caller's memory at the time of the exec.
    static qint64 peakResidentKb(pid_t pid);
};
