/*
 * Shared helpers for the import steps: finding a file in the folder by name without regard to
 * case, announcing each file on the window and in the log, asking the window's questions, and
 * showing the line count at a limited rate. The latest count is kept even when it is not shown, so
 * ask() can put it on the window before a question waits.
 */
#include "ImportSession.h"

#include "ImportValues.h"

#include "platform/Clock.h"
#include "platform/Folders.h"
#include "platform/Windows1252.h"

#include <QDir>
#include <QFile>

QString ImportSession::findFile(const QString& name) const
{
    return platform::findFileNoCase(folder, name);
}

QString ImportSession::startFile(const QString& fileName)
{
    const QString path = findFile(fileName);
    if (path.isEmpty()) {
        const QString text = QStringLiteral("FileName :") + fileName + QStringLiteral("Not Found");
        message(text);
        WriteLog(now() + text);
        // The bar goes to its end so that a missing file does not leave it part-way.
        progress(100);
        return path;
    }
    const QString text = QStringLiteral("Now Importing ") + fileName;
    message(text);
    WriteLog(now() + text);
    repaint();
    progress(0);
    return path;
}

QString ImportSession::duplicateQuestion()
{
    const QString end = QStringLiteral("\r\n");
    return QStringLiteral("The current record that is being imported has a duplicate record already existing within your database.") + end
           + QStringLiteral("Would you like to Skip all Records that have a duplicate record existing in the database.") + end + end
           + QStringLiteral("WARNING! If you choose to continue to process the duplicate records, you could loose some of you existing data.");
}

platform::Answer ImportSession::ask(const platform::Box& box)
{
    if (!m_countShown)
        showCountNow(m_done, m_total);
    return question(box);
}

bool ImportSession::askDuplicate()
{
    // Only Yes skips; any other answer sets the overwrite choice.
    const bool skip = ask({duplicateQuestion(), platform::Buttons::YesNo, platform::Icon::None, duplicateTitle(), 0}) == platform::Answer::Yes;
    DuplicateChoice = skip ? 3 : 4;
    return skip;
}

QString ImportSession::now()
{
    return importvalues::generalDate(platform::clock().now());
}

void ImportSession::WriteLog(const QString& text) const
{
    QFile log(platform::dataFile(QStringLiteral("import.log")));
    if (!log.open(QIODevice::Append))
        return; // a log that cannot be written does not stop the import
    log.write(platform::windows1252::encode(now() + QStringLiteral(" :   ") + text + QStringLiteral("\r\n")));
}

void ImportSession::showCount(qint64 done, qint64 total)
{
    m_done = done;
    m_total = total;
    m_countShown = false;
    // Example: a count given 100 ms after the last shown one is stored but not shown, and
    // m_countShown turns false. The first count, the last count and any count 250 ms or more after
    // the previous show go through at once.
    if (done == 0 || done == total || !m_shown.isValid() || m_shown.elapsed() >= 250)
        showCountNow(done, total);
}

void ImportSession::showCountNow(qint64 done, qint64 total)
{
    m_countShown = true;
    m_shown.start();
    records(QStringLiteral("%1 out of %2").arg(done).arg(total));
    // Integer percentage: 37 of 400 shows 9; a total of 0 shows 0 instead of dividing by it.
    progress(total > 0 ? int(done * 100 / total) : 0);
    repaint();
}
