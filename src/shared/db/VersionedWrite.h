#pragma once
#include <QByteArray>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

namespace db {

// Writes columns of one row while its row version is still the one the caller read, and returns
// the version the write gave the row, taken from the same write: a writer from another workstation
// right after it cannot hand the caller its own version, which would let the caller's next save
// overwrite that change unseen. Nothing is written and nullopt comes back when the row changed or
// went since it was read. Throws DbError.
std::optional<QByteArray> updateVersioned(const QSqlDatabase& db, const QString& table, const QString& keyColumn,
                                          const QVariant& key, const QByteArray& version,
                                          const QStringList& columns, const QVariantList& values);

// A row the versioned insert wrote: the key the database gave it and the row version its insert wrote.
struct InsertedRow
{
    qint64 key = 0;
    QByteArray version;
};

// Inserts one row and returns its key and row version, both taken from the insert itself, so
// that a change another workstation makes to the new row right after it is not taken for this
// one's. Throws DbError.
InsertedRow insertVersioned(const QSqlDatabase& db, const QString& table, const QStringList& columns,
                            const QVariantList& values, const QString& keyColumn);

// Tests only: runs after the row was written and before its new version is taken.
void setVersionedWriteHook(std::function<void()> hook);

} // namespace db
