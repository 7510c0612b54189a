#include "UpdateLog.h"
#include "UpdateError.h"

#include "platform/Clock.h"
#include "platform/Folders.h"

#include <QLocale>

UpdateLog::~UpdateLog()
{
    close();
}

QString UpdateLog::fileName(const QDate& day)
{
    return day.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".txt");
}

QString UpdateLog::stamp(const QDateTime& when)
{
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    QString s = QLocale().toString(when.date(), format);
    // The general form leaves out a time of exactly midnight.
    if (when.time() != QTime(0, 0))
        s += QLatin1Char(' ') + QLocale().toString(when.time(), QStringLiteral("h:mm:ss AP"));
    return s;
}

void UpdateLog::open()
{
    close();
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
    if (m_file.write(bytes) != bytes.size() || !m_file.flush())
        throw UpdateError(QStringLiteral("Cannot write the update log %1: %2").arg(m_file.fileName(), m_file.errorString()));
}
