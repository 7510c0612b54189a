#pragma once
#include "ImportRecord.h"

#include <QSet>
#include <QSqlDatabase>
#include <functional>

// The keys an import gives its new rows: counted on from the largest of each table (other writers
// are held off), the work orders' summaries and the customers' rates beside them.
class ImportKeys
{
public:
    struct Counters
    {
        qint64 key = 0, summary = 0, rate = 0;
    };

    // conn: the connection, with nothing of the import waiting to be written.
    ImportKeys(const ImportTarget& target, ImportKind kind, std::function<const QSqlDatabase&()> conn);

    // A pass begins: the next keys after the largest of the tables.
    void startPass(const QSqlDatabase& db);
    // Gives the row the next keys.
    void assign(ImportRow& row);
    // A customer takes its key once its duplicates (ids of the database, waiting records of the
    // block) are gone: when the largest key went with them, the next one is again one above the
    // largest left. deletedMain: the main table's rows deleted in this block.
    void free(const ImportRecords& block, int record, const QVector<qint64>& ids, const QVector<int>& waiting,
              const QSet<qint64>& deletedMain);

    Counters next() const { return m_next; }
    void setNext(Counters next) { m_next = next; }

private:
    const ImportTarget& m_target;
    const ImportKind m_kind;
    std::function<const QSqlDatabase&()> m_conn;
    int m_keyField = -1; // the row's field of the main table's key
    Counters m_next;
};
