/*
 * Writes one table's duplicate log for one run. The file opens only when the first line is
 * written, and lines are appended to it. mark() records the file's size before a copy starts, and
 * takeBack() uses that record to drop whatever the copy appended if it is given up.
 */
#include "DuplicateLog.h"

#include "platform/Folders.h"
#include "platform/Windows1252.h"

#include <QDir>
#include <QFileInfo>
#include <stdexcept>

namespace conversion {

namespace {
QString logPath(const QString& runStamp, const QString& table)
{
    return QDir(platform::dataFolder()).filePath(runStamp + table + QStringLiteral(".log"));
}
} // namespace

DuplicateLog::DuplicateLog(const QString& runStamp, const QString& table) : m_file(logPath(runStamp, table)) {}

DuplicateLog::Mark DuplicateLog::mark(const QString& runStamp, const QString& table)
{
    Mark m{logPath(runStamp, table)};
    const QFileInfo file(m.path);
    // A missing file keeps size -1, which makes takeBack remove the file entirely.
    if (file.exists())
        m.size = file.size();
    return m;
}

void DuplicateLog::takeBack(const Mark& mark)
{
    // If the file did not exist at the mark, removing it drops everything the copy wrote.
    // Otherwise, truncating to the marked size keeps only the earlier lines.
    if (mark.size < 0)
        QFile::remove(mark.path);
    else if (QFileInfo(mark.path).size() > mark.size)
        QFile::resize(mark.path, mark.size);
}

DuplicateLog::~DuplicateLog()
{
    m_file.close();
}

void DuplicateLog::LogDuplicateKey(const QString& keyNames, const QString& keyValues)
{
    // A table with no duplicates never opens the file, so no empty log is made.
    if (!m_file.isOpen() && !m_file.open(QIODevice::WriteOnly | QIODevice::Append))
        throw std::runtime_error(QStringLiteral("The duplicate log %1 cannot be written: %2")
                                     .arg(QDir::toNativeSeparators(m_file.fileName()), m_file.errorString())
                                     .toStdString());
    const QString line = QStringLiteral("Duplicate key: ") + keyNames + QStringLiteral(" value: ") + keyValues
                         + QStringLiteral("\r\n");
    if (m_file.write(platform::windows1252::encode(line)) < 0)
        throw std::runtime_error(m_file.errorString().toStdString());
}

void DuplicateLog::flush()
{
    if (m_file.isOpen())
        m_file.flush();
}

} // namespace conversion
