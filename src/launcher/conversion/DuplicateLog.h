#pragma once
#include <QFile>
#include <QString>

namespace conversion {

// The duplicate log of one table and run: "<run stamp><table>.log" in the data folder, one line
// per skipped row, in the code page and line ends of the suite's older logs. The file is made by
// the first line; lines are appended, nothing is ever truncated.
class DuplicateLog
{
public:
    DuplicateLog(const QString& runStamp, const QString& table);
    ~DuplicateLog();

    void LogDuplicateKey(const QString& keyNames, const QString& keyValues);
    // Puts what was written on disk.
    void flush();

    QString fileName() const { return m_file.fileName(); }

private:
    QFile m_file;
};

} // namespace conversion
