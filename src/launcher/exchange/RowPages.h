#pragma once
#include "db/BlockSelect.h"
#include "db/Sql.h"

#include <QSqlDatabase>
#include <QStringList>
#include <optional>

// The rows of one query in its order, a page at a time, all from one read transaction (the
// snapshot that the count was taken on). PostgreSQL reads through a cursor. SQLite's driver holds
// a statement's whole result in memory inside a transaction, so each page is a statement of its
// own: after the rows whose first order column is at most the last one read whole ("keyset"), or,
// for a query whose order gives no such column, after skipping the rows read before.
class RowPages
{
public:
    // About pageValues values a page, whatever the width of the rows.
    RowPages(const QSqlDatabase& db, const QString& sql, int pageValues);

    qint64 total() const { return m_total; }
    // The next page; empty after the last.
    db::FetchedRows next();

private:
    struct OrderedQuery
    {
        QString head; // before "ORDER BY"
        QString order;
    };
    static std::optional<OrderedQuery> splitOrder(const QString& sql);

    db::FetchedRows keyedPage();
    int keyColumn(const db::FetchedRows& rows) const;
    db::FetchedRows offsetFrom(db::FetchedRows rows);

    QSqlDatabase m_db;
    db::Transaction m_tx; // read only: rolled back when the pages go
    QString m_sql;
    bool m_pg;
    int m_pageValues;
    std::optional<OrderedQuery> m_keyed;
    QString m_key;          // as the query names it
    QStringList m_keyNames; // as the rows may name it
    QVariant m_lastKey;
    qint64 m_total = 0;
    qint64 m_read = 0;
    bool m_done = false;
    int m_pageRows;
};
