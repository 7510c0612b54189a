/*
 * Runs the mdbtools command-line programs on a database file and parses their text output into
 * table names, row counts, rows and column definitions. Every query goes through run, which throws
 * std::runtime_error if the program cannot start or does not exit normally with code 0. It also
 * scans /proc for child processes of this program named xwmdbread and reads a process's peak
 * resident memory.
 */
#include "MdbTools.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <stdexcept>

QByteArray MdbTools::run(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForStarted(10000))
        throw std::runtime_error(program.toStdString() + " cannot be started");
    QByteArray out;
    // Standard output is drained while the program runs, so a full pipe cannot block it. Each wait
    // lasts up to 60 seconds, and output left after exit is read below.
    while (p.state() != QProcess::NotRunning) {
        p.waitForReadyRead(60000);
        out += p.readAllStandardOutput();
    }
    out += p.readAllStandardOutput();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error(program.toStdString() + " failed: "
                                 + p.readAllStandardError().toStdString());
    return out;
}

QStringList MdbTools::tables(const QString& file)
{
    // "-1" lists one table per line; empty lines are dropped.
    return QString::fromUtf8(run(QStringLiteral("mdb-tables"), {QStringLiteral("-1"), file}))
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

qint64 MdbTools::count(const QString& file, const QString& table)
{
    // Output that is not a number gives 0.
    return run(QStringLiteral("mdb-count"), {file, table}).trimmed().toLongLong();
}

QList<QStringList> MdbTools::exportTable(const QString& file, const QString& table)
{
    // Dates come out in a fixed format and binary columns as hex, both in CSV that parseCsv
    // splits.
    return parseCsv(run(QStringLiteral("mdb-export"),
                        {QStringLiteral("-T"), QStringLiteral("%Y-%m-%d %H:%M:%S"),
                         QStringLiteral("-b"), QStringLiteral("hex"), file, table}));
}

QList<QPair<QString, QString>> MdbTools::schemaColumns(const QString& file, const QString& table)
{
    const QString text = QString::fromUtf8(run(QStringLiteral("mdb-schema"),
                                               {QStringLiteral("-T"), table, file}));
    // Captures the bracketed column name and the type, without a trailing comma; for example, "
    // [Price]  Double," gives ("Price", "Double").
    static const QRegularExpression line(QStringLiteral("^\\s*\\[(.*)\\]\\s+(.*?),?\\s*$"));
    QList<QPair<QString, QString>> columns;
    bool inside = false;
    for (const QString& l : text.split(QLatin1Char('\n'))) {
        // Only lines between "CREATE TABLE" and the closing ");" are read.
        if (l.startsWith(QStringLiteral("CREATE TABLE")))
            inside = true;
        else if (inside && l.startsWith(QStringLiteral(");")))
            break;
        else if (inside) {
            const auto m = line.match(l);
            if (m.hasMatch())
                columns.append({m.captured(1), m.captured(2)});
        }
    }
    return columns;
}

// Splits CSV into rows of fields. A doubled quote inside quotes gives one quote, and commas and
// newlines inside quotes stay in the field. For example, a,"b""c" gives the fields a and b"c.
// Carriage returns are not removed.
QList<QStringList> MdbTools::parseCsv(const QByteArray& csv)
{
    const QString s = QString::fromUtf8(csv);
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < s.size() && s.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            row << field;
            field.clear();
        } else if (c == QLatin1Char('\n')) {
            row << field;
            rows << row;
            row.clear();
            field.clear();
        } else {
            field += c;
        }
    }
    // Keeps a last line that has no newline; a trailing newline adds no empty row.
    if (!field.isEmpty() || !row.isEmpty()) {
        row << field;
        rows << row;
    }
    return rows;
}

QList<pid_t> MdbTools::helpers()
{
    QList<pid_t> pids;
    const QString self = QString::number(QCoreApplication::applicationPid());
    for (const QString& d : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(d));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QString s = QString::fromLatin1(stat.readAll());
        // Fields are taken after the last ')' so that a name holding spaces or brackets cannot
        // shift them; field 1 there is the parent's process id.
        const QStringList after = s.mid(s.lastIndexOf(QLatin1Char(')')) + 2).split(QLatin1Char(' '));
        if (s.contains(QStringLiteral("(xwmdbread)")) && after.value(1) == self)
            pids << d.toInt();
    }
    return pids;
}

qint64 MdbTools::peakResidentKb(pid_t pid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // VmHWM is given in kB; -1 means the process is gone or has no such line.
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}
