/*
 * Keeps the daily update log of the table steps. open() closes any file already open, then opens
 * the day's file in the data folder for appending. line() and emptyLine() both go through write(),
 * which flushes every line and throws UpdateError on a short write, so a step fails at once when
 * its log cannot be written.
 */
#include "UpdateLog.h"
#include "UpdateError.h"

#include "platform/Clock.h"
#include "platform/DateText.h"
#include "platform/Folders.h"


UpdateLog::~UpdateLog()
{
    close();
}

QString UpdateLog::fileName(const QDate& day)
{
    // The yyyyMMdd pattern gives eight digits (year, month, day), followed by ".txt".
    return day.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".txt");
}

QString UpdateLog::stamp(const QDateTime& when)
{
    return platform::generalDate(when);
}

void UpdateLog::open()
{
    close();
    // The day is taken when the file is opened, so a step that runs past midnight keeps writing
    // the file it opened.
    m_file.setFileName(platform::dataFile(fileName(platform::clock().today())));
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append))
        throw UpdateError(QStringLiteral("Cannot open the update log %1: %2").arg(m_file.fileName(), m_file.errorString()));
}

void UpdateLog::close()
{
    if (m_file.isOpen())
        m_file.close();
}

void UpdateLog::line(const QString& text)
{
    write(stamp(platform::clock().now()) + QStringLiteral(": ") + text);
}

void UpdateLog::emptyLine()
{
    write(QString());
}

void UpdateLog::write(const QString& text)
{
    // Table names, counts and dates only: Latin-1 is the workstation's code page for them.
    const QByteArray bytes = text.toLatin1() + "\r\n";
    // The flush after each line keeps what was written before a failure in the file.
    if (m_file.write(bytes) != bytes.size() || !m_file.flush())
        throw UpdateError(QStringLiteral("Cannot write the update log %1: %2").arg(m_file.fileName(), m_file.errorString()));
}
