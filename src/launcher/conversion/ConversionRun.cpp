#include "ConversionRun.h"
#include "ChildStage.h"
#include "SideBySideCopy.h"
#include "TableCopy.h"

#include "MdbFile.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "platform/Clock.h"

#include <QDir>
#include <QFileInfo>
#include <QtDebug>
#include <future>
#include <optional>
#include <utility>

namespace {
// Tables copied at once on PostgreSQL: while one copy reads, tests or builds its rows, the others
// keep the server writing.
constexpr int kLanes = 3;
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
    m_failure.reset();
    auto setStatus = [this](const QString& text) {
        if (status)
            status(text);
    };
    const QList<conversion::Frame>& frames = conversion::frames();
    QList<std::pair<int, int>> tables; // frame and box of each ticked table, in order
    for (int f = 0; f < frames.size(); ++f)
        for (int b = 0; b < frames[f].boxes.size(); ++b)
            if (ticked.value(f).value(b))
                tables.append({f, b});
    auto converterOf = [&](qsizetype t) -> const conversion::Converter& { return frames[tables[t].first].boxes[tables[t].second].converter; };
    // The child tables of the next table are read from its file while this one is copied; an
    // error reading them is told when that table's turn comes.
    auto stageAhead = [&](qsizetype t) {
        if (t >= tables.size() || converterOf(t).children.isEmpty())
            return std::future<conversion::ChildStages>();
        return std::async(std::launch::async, [path = findPathNoCase(paths.value(tables[t].first)), &c = converterOf(t)] {
            return conversion::stageChildren(mdb::MdbFile(path), c);
        });
    };
    std::future<conversion::ChildStages> staged;
    try {
        // On PostgreSQL several tables are copied at once, each in its own transaction: what one
        // copy does beside its writes (reading, testing, building rows) overlaps the others'
        // writes. SQLite takes one writer at a time.
        if (tables.size() > 1 && db::backendOf(m_dest) == db::Backend::PostgreSQL) {
            QList<conversion::SideBySideCopy::Table> copies;
            for (qsizetype t = 0; t < tables.size(); ++t)
                copies.append({&converterOf(t), findPathNoCase(paths.value(tables[t].first)),
                               frames[tables[t].first].boxes[tables[t].second].status});
            conversion::SideBySideCopy(m_dest, RunStamp, copies).run(kLanes, setStatus, [this](qint64 n) {
                m_rows = n;
                if (rowsRead)
                    rowsRead(m_rows);
            });
            setStatus(QStringLiteral("Done"));
            return true;
        }
        std::optional<mdb::MdbFile> file;
        for (qsizetype t = 0; t < tables.size(); ++t) {
            const auto [f, b] = tables[t];
            // Nothing keeps the file open: each table reads it afresh.
            if (t == 0 || tables[t - 1].first != f)
                file.emplace(findPathNoCase(paths.value(f)));
            const conversion::CopyContext context{*file, m_dest, RunStamp, [this](qint64 n) {
                                                      m_rows += n;
                                                      if (rowsRead)
                                                          rowsRead(m_rows);
                                                  },
                                                  {}};
            setStatus(frames[f].boxes[b].status);
            std::future<conversion::ChildStages> children = std::exchange(staged, stageAhead(t + 1));
            conversion::copyTable(frames[f].boxes[b].converter, context, std::move(children));
        }
    } catch (const mdb::MdbError& e) {
        // The reader has no error numbers of its own: its kind stands for one.
        m_failure = Failure{db::DbError(int(e.kind()) + 1, e.text()), QStringLiteral("Desktop database reader")};
        return false;
    } catch (const db::DbError& e) {
        m_failure = Failure{e, QStringLiteral("Shared database")};
        return false;
    } catch (const std::exception& e) {
        m_failure = Failure{db::DbError(-1, QString::fromUtf8(e.what())), QStringLiteral("Conversion")};
        return false;
    }
    setStatus(QStringLiteral("Done"));
    return true;
}
