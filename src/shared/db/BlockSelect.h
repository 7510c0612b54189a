#pragma once
#include "RecordSet.h"

#include <QSqlDatabase>
#include <atomic>
#include <memory>
#include <vector>

namespace db {

// Rows as the driver handed them over, packed in one block of bytes until made into values, which
// may be done on another thread than the reading.
class FetchedRows
{
public:
    enum class Kind : char { Integer, Real, Utf8Text, Utf16Text, Timestamp, Date, Time, Binary };

    FetchedRows() = default;
    FetchedRows(QStringList names, std::vector<Kind> kinds);
    // The next value, row by row: a number or date-time as its ODBC structure, texts and binary
    // values as their bytes.
    void append(const char* bytes, qsizetype size);
    void append(const QByteArray& bytes) { append(bytes.constData(), bytes.size()); }
    void appendNull();

    const QStringList& fieldNames() const { return m_names; }
    int rowCount() const;
    bool isEmpty() const { return rowCount() == 0; }
    void truncate(int rows);
    // Throws DbError when there is no such value.
    QVariant value(int row, int column) const;
    RecordSet toRecordSet() const;

private:
    QStringList m_names;
    std::vector<Kind> m_kinds;
    QByteArray m_bytes;
    std::vector<qsizetype> m_ends; // of each value in m_bytes
    std::vector<bool> m_nulls;
};

// Runs a statement once and reads its rows straight from the ODBC driver, a few hundred at a
// time: reading value by value through Qt costs about five times as much. The statement is never
// run a second time, so it may be one whose rows cannot be read twice (a cursor's FETCH). A value
// longer than the reader's buffers is read whole from the driver. Parameters may be whole
// numbers, doubles, texts or nulls. Throws DbError on failure.
class BlockReader
{
public:
    BlockReader(const QSqlDatabase& db, const QString& sql, const QVariantList& params = {});
    ~BlockReader();
    BlockReader(const BlockReader&) = delete;
    BlockReader& operator=(const BlockReader&) = delete;

    // The next rows, at most maxRows, fewer only when the statement has no more; empty at its end.
    FetchedRows next(int maxRows);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Every row of the statement, read as above; with stop, in blocks, giving up (with the rows so
// far) once it is set.
RecordSet selectInBlocks(const QSqlDatabase& db, const QString& sql, const QVariantList& params = {},
                         const std::atomic<bool>* stop = nullptr);

} // namespace db
