#pragma once
#include <QFile>
#include <QString>

namespace conversion {

// The duplicate log of one table and run: "<run stamp><table>.log" in the data folder, one line
// per skipped row, in the code page and line ends of the suite's older logs. The file is made by
// the first line; lines are appended, and taken back only from a copy given up (takeBack).
class DuplicateLog
{
public:
    DuplicateLog(const QString& runStamp, const QString& table);
    ~DuplicateLog();

    void LogDuplicateKey(const QString& keyNames, const QString& keyValues);
    // Puts what was written on disk.
    void flush();

    QString fileName() const { return m_file.fileName(); }

    // The file of a table's log in a run as it stands, so that a copy given up can take back the
    // lines it wrote.
    struct Mark
    {
        QString path;
        qint64 size = -1; // -1: no file
    };
    static Mark mark(const QString& runStamp, const QString& table);
    static void takeBack(const Mark& mark);

private:
    QFile m_file;
};

} // namespace conversion
