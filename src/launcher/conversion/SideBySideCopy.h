#pragma once
#include "Converters.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace conversion {

// Tables copied side by side, each on a connection of its own opened beside the caller's, and
// each committed only once every table before it is: what stays after a failure is what copying
// them one after the other leaves. The tables after a failing one are left as they were and their
// duplicate logs take back their lines; the first failure in table order is thrown
// (mdb::MdbError, db::DbError or std::exception).
class SideBySideCopy
{
public:
    struct Table
    {
        const Converter* converter = nullptr;
        QString path; // its source file
        QString status;
    };

    SideBySideCopy(const QSqlDatabase& dest, const QString& runStamp, QList<Table> tables);

    // Copies on `lanes` connections at once. Meanwhile, on the caller's thread: the status of each
    // table whose source file opened, in table order once the tables before it are committed, and
    // the number of source rows read so far.
    void run(int lanes, const std::function<void(const QString&)>& status, const std::function<void(qint64)>& rowsRead);

private:
    QSqlDatabase m_dest;
    QString m_runStamp;
    QList<Table> m_tables;
};

} // namespace conversion
