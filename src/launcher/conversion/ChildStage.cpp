/*
 * Copies a child table's chosen columns once into a private SQLite file in a temporary folder.
 * Each row is stored as its link value plus its column values, serialized with QDataStream into a
 * blob. The link column is then indexed, so a parent's rows come back through one indexed query.
 * The constructor does all the writing in a single transaction. After that only the two prepared
 * statements are used, each under the mutex, and the destructor finalizes them and closes the
 * file.
 */
#include "ChildStage.h"
#include "DatabaseValue.h"

#include "MdbFile.h"

#include <QDataStream>
#include <QIODevice>
#include <sqlite3.h>
#include <stdexcept>

namespace conversion {

QVariant sourceValue(const QVariant& v)
{
    // Every value except a QDateTime goes through mdb::databaseValue; date-times pass through as
    // they were read.
    return v.typeId() == QMetaType::QDateTime ? v : mdb::databaseValue(v);
}

void ChildStage::check(int rc, const char* what)
{
    // SQLITE_ROW and SQLITE_DONE are step results, not failures, so this one check serves open,
    // exec, prepare and step alike.
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(std::string("Staging the child rows failed (") + what + "): " + sqlite3_errmsg(m_db));
}

ChildStage::ChildStage(const mdb::MdbFile& source, const QString& table, const QString& link, const QStringList& columns)
{
    mdb::MdbRowReader reader = source.readRows(table);
    const int linkAt = reader.columnIndex(link);
    QList<int> at;
    for (const QString& c : columns)
        at << reader.columnIndex(c);

    if (!m_dir.isValid())
        throw std::runtime_error("No temporary folder for staging the child rows");
    check(sqlite3_open(m_dir.filePath(QStringLiteral("stage.db")).toUtf8().constData(), &m_db), "open");
    check(sqlite3_exec(m_db,
                       // The file is ours alone: its lock is kept, not taken again for every parent's look-up.
                       "PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA cache_size=-4096;"
                       "CREATE TABLE s (link INTEGER NOT NULL, row BLOB); BEGIN",
                       nullptr, nullptr, nullptr),
          "create");
    sqlite3_stmt* insert = nullptr;
    check(sqlite3_prepare_v2(m_db, "INSERT INTO s VALUES (?, ?)", -1, &insert, nullptr), "prepare");
    try {
        QByteArray bytes;
        while (reader.next()) {
            const QVariant l = reader.value(linkAt);
            if (l.isNull())
                continue; // belongs to no parent
            QVariantList values;
            values.reserve(at.size());
            for (int i : at)
                values << sourceValue(reader.value(i));
            // One buffer is reused for every row and is cleared here, so each blob holds only this
            // row's list.
            bytes.clear();
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out << values;
            sqlite3_reset(insert);
            sqlite3_bind_int64(insert, 1, l.toLongLong());
            // SQLITE_TRANSIENT makes SQLite copy the bytes, because the buffer is overwritten for
            // the next row.
            sqlite3_bind_blob(insert, 2, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            check(sqlite3_step(insert), "insert");
        }
    } catch (...) {
        // The insert statement is finalized on both the error path and the normal path before
        // leaving.
        sqlite3_finalize(insert);
        throw;
    }
    sqlite3_finalize(insert);
    // The index is built once, after the commit, when every row is already in, rather than being
    // kept up to date during the inserts.
    check(sqlite3_exec(m_db, "COMMIT; CREATE INDEX ix ON s (link)", nullptr, nullptr, nullptr), "index");
    check(sqlite3_prepare_v2(m_db, "SELECT count(*) FROM s WHERE link = ?", -1, &m_count, nullptr), "prepare");
    check(sqlite3_prepare_v2(m_db, "SELECT row FROM s WHERE link = ? ORDER BY rowid", -1, &m_rows, nullptr), "prepare");
}

ChildStage::~ChildStage()
{
    sqlite3_finalize(m_count);
    sqlite3_finalize(m_rows);
    sqlite3_close(m_db);
}

int ChildStage::count(qint64 link)
{
    // One mutex guards both statements and the connection, so two threads calling at once take
    // turns.
    const std::lock_guard lock(m_mutex);
    sqlite3_reset(m_count);
    sqlite3_bind_int64(m_count, 1, link);
    check(sqlite3_step(m_count), "count");
    return sqlite3_column_int(m_count, 0);
}

QList<QVariantList> ChildStage::rows(qint64 link)
{
    const std::lock_guard lock(m_mutex);
    QList<QVariantList> out;
    sqlite3_reset(m_rows);
    sqlite3_bind_int64(m_rows, 1, link);
    int rc;
    while ((rc = sqlite3_step(m_rows)) == SQLITE_ROW) {
        // fromRawData does not copy. The values are read out of the blob before the next step
        // makes it invalid.
        const QByteArray bytes = QByteArray::fromRawData(static_cast<const char*>(sqlite3_column_blob(m_rows, 0)),
                                                         sqlite3_column_bytes(m_rows, 0));
        QDataStream in(bytes);
        QVariantList values;
        in >> values;
        out.append(std::move(values));
    }
    // The loop ends on DONE after the last row, or on an error code, which check turns into an
    // exception.
    check(rc, "read");
    return out;
}

} // namespace conversion
