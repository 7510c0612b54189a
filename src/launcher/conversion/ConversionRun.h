#pragma once
#include "Converters.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "db/DbError.h"

namespace mdb {
class MdbFile;
}

// The conversion run: for each source database in order whose frame has a ticked table, the file
// is opened and the ticked tables are copied in box order. The first error ends the run, kept for
// the window to tell; the tables copied before it stay, the failing one is left as it was. On
// PostgreSQL the tables are copied three at a time, each on a connection of its own, and committed
// in order, which leaves the same (conversion::SideBySideCopy).
class ConversionRun
{
public:
    explicit ConversionRun(const QSqlDatabase& dest);
    ~ConversionRun();

    // The status text of each table as it starts, and "Done" at the end.
    std::function<void(const QString&)> status;
    // The number of source rows read so far in the run, after each block of rows.
    std::function<void(qint64)> rowsRead;

    // paths and ticked are indexed by frame (and box). Returns false when an error ended the run.
    bool run(const QStringList& paths, const QList<QList<bool>>& ticked);

    // The error that ended the last run, and the part of the run it came from.
    struct Failure
    {
        db::DbError error;
        QString source;
    };
    const std::optional<Failure>& failure() const { return m_failure; }

    // The start of the current run, "yyyymmddhhnnss": it names the run's duplicate logs.
    QString RunStamp;

    // The file a typed path names, each part of it found without regard to letter case (an exact
    // match wins); the path as typed when nothing matches.
    static QString findPathNoCase(const QString& path);

private:
    QSqlDatabase m_dest;
    qint64 m_rows = 0;
    std::optional<Failure> m_failure;
};
