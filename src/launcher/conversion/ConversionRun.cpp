#include "ConversionRun.h"
#include "TableCopy.h"

#include "MdbFile.h"
#include "db/DbError.h"
#include "forms/DbErrorBox.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"

#include <QDir>
#include <QFileInfo>
#include <QtDebug>

namespace {

// An error of the run with the part that raised it named between number and description.
forms::DbErrorBox source(const QString& part)
{
    return {forms::DbErrorForm::NumberSourceDescription, {}, platform::Icon::None, part};
}

} // namespace

ConversionRun::ConversionRun(const QSqlDatabase& dest) : m_dest(dest) {}

ConversionRun::~ConversionRun() = default;

QString ConversionRun::findPathNoCase(const QString& path)
{
    const QString typed = path.trimmed();
    if (typed.isEmpty() || QFileInfo::exists(typed))
        return typed;
    const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(typed));
    const QStringList parts = clean.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString at = clean.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QStringLiteral(".");
    for (const QString& part : parts) {
        QDir dir(at);
        QString found;
        if (dir.exists(part))
            found = part;
        else
            for (const QString& entry : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
                if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                    found = entry;
                    break;
                }
        if (found.isEmpty())
            return typed;
        at = dir.filePath(found);
    }
    return at;
}

bool ConversionRun::run(const QStringList& paths, const QList<QList<bool>>& ticked)
{
    RunStamp = platform::clock().now().toString(QStringLiteral("yyyyMMddHHmmss"));
    m_rows = 0;
    auto setStatus = [this](const QString& text) {
        if (status)
            status(text);
    };
    const QList<conversion::Frame>& frames = conversion::frames();
    try {
        for (int f = 0; f < frames.size(); ++f) {
            if (!ticked.value(f).contains(true))
                continue;
            // Nothing keeps the file open: each table reads it afresh.
            const mdb::MdbFile source(findPathNoCase(paths.value(f)));
            const conversion::CopyContext context{source, m_dest, RunStamp, [this](qint64 n) {
                                                      m_rows += n;
                                                      if (rowsRead)
                                                          rowsRead(m_rows);
                                                  }};
            for (int b = 0; b < frames[f].boxes.size(); ++b) {
                if (!ticked[f].value(b))
                    continue;
                setStatus(frames[f].boxes[b].status);
                conversion::copyTable(frames[f].boxes[b].converter, context);
            }
        }
    } catch (const mdb::MdbError& e) {
        // The reader has no error numbers of its own: its kind stands for one.
        forms::showDbError(db::DbError(int(e.kind()) + 1, e.text()), source(QStringLiteral("Desktop database reader")));
        return false;
    } catch (const db::DbError& e) {
        forms::showDbError(e, source(QStringLiteral("Shared database")));
        return false;
    } catch (const std::exception& e) {
        forms::showDbError(db::DbError(-1, QString::fromUtf8(e.what())), source(QStringLiteral("Conversion")));
        return false;
    }
    setStatus(QStringLiteral("Done"));
    return true;
}
