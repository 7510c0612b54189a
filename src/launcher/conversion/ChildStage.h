#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>
#include <mutex>

struct sqlite3;
struct sqlite3_stmt;

namespace mdb {
class MdbFile;
}

namespace conversion {

// A value of a desktop database as the copy writes it. Dates keep the reader's marking: the
// database stores their date and time fields as they read, and making them local time would cost
// a time-zone look-up each (and move a time that a change to summer time skips).
QVariant sourceValue(const QVariant& v);

// The rows of a child table of a desktop database, read once and kept in a temporary indexed
// file, so that the lines of each parent are found without reading the table again per parent
// and without holding it in memory. Rows keep their stored order within a parent.
class ChildStage
{
public:
    // Reads the table's columns named (and its link column); throws mdb::MdbError for a missing
    // table or column or a damaged file.
    ChildStage(const mdb::MdbFile& source, const QString& table, const QString& link, const QStringList& columns);
    ~ChildStage();
    ChildStage(const ChildStage&) = delete;
    ChildStage& operator=(const ChildStage&) = delete;

    // Both may be called from two threads at once.
    int count(qint64 link);
    // The rows of a parent, each with the values of the columns named, in their order.
    QList<QVariantList> rows(qint64 link);

private:
    void check(int rc, const char* what);

    std::mutex m_mutex;
    QTemporaryDir m_dir;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_count = nullptr;
    sqlite3_stmt* m_rows = nullptr;
};

} // namespace conversion
