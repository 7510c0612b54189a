#pragma once
#include "ImportRecord.h"

#include "db/BulkInsert.h"
#include "db/LoadThreads.h"

#include <QSet>
#include <QSqlDatabase>
#include <QStringList>
#include <memory>
#include <vector>

// The build and write steps of an import: each target table's rows of a block's records, made and
// encoded in parts (on PostgreSQL side by side on threads of their own, touching no connection),
// then written on the connection's thread, after the rows the block deletes.
class ImportWriters
{
public:
    explicit ImportWriters(const ImportTarget& target);

    // A block's rows as its tables' inserts take them, in parts.
    struct BlockRows
    {
        struct Part
        {
            int table;
            QVector<int> records;
            bool bulk; // else as VALUES lists: too few rows for the bulk insert to pay
        };
        std::shared_ptr<const ImportRecords> block;
        QList<Part> parts;
        // Per part: its statements encoded beside; none where they are encoded as they are written.
        std::vector<db::Beside<QList<db::BulkInsert::Statement>>> statements;
    };

    // Makes the tables' inserts, once: they read the tables' columns on the connection.
    void ready(const QSqlDatabase& db);
    bool isReady() const { return !m_writers.empty(); }
    // beside: the parts are encoded on threads of their own from now on; else as they are written.
    BlockRows build(std::shared_ptr<const ImportRecords> block, bool beside) const;
    void write(BlockRows& rows, const QSqlDatabase& db) const;
    // Per table, the rows of the database to delete.
    void deleteRows(const QVector<QSet<qint64>>& deleted, const QSqlDatabase& db) const;

    // Deletes the rows of a table whose key column holds one of ids, in statements of a few
    // hundred keys.
    static void deleteKeys(const QSqlDatabase& db, const QString& head, const QList<qint64>& ids);

private:
    // Per target table: its columns, the row's field for each (-1: none), the values of the
    // columns the file leaves unset, and its bulk writer.
    struct Writer
    {
        QStringList columns;
        QVector<int> fields;
        QVariantList defaults;
        std::unique_ptr<db::BulkInsert> bulk;
    };
    QList<QVariantList> rowsOf(const ImportRecords& block, const BlockRows::Part& part) const;

    const ImportTarget& m_target;
    std::vector<Writer> m_writers;
};
