#pragma once
#include "RecordSet.h"

#include <QSqlDatabase>
#include <memory>

namespace db {

// Runs a statement once and reads its rows straight from the ODBC driver, a
// few hundred at a time, into record sets cut off from the connection: reading value by value
// through Qt costs about five times as much. The statement is never run a second time, so it
// may be one whose rows cannot be read twice (a cursor's FETCH). A value longer than the
// reader's buffers is read whole from the driver. Parameters may be whole numbers, doubles, texts
// or nulls. Throws DbError on failure.
class BlockReader
{
public:
    BlockReader(const QSqlDatabase& db, const QString& sql, const QVariantList& params = {});
    ~BlockReader();
    BlockReader(const BlockReader&) = delete;
    BlockReader& operator=(const BlockReader&) = delete;

    const QStringList& fieldNames() const;
    // The next rows, at most maxRows, fewer only when the statement has no more; empty at its end.
    RecordSet next(int maxRows);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Every row of the statement, read as above.
RecordSet selectInBlocks(const QSqlDatabase& db, const QString& sql, const QVariantList& params = {});

} // namespace db
