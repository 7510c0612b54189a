#pragma once
// After a benchmark filled its database: the database as a clerk's is while in use. On PostgreSQL
// that is fresh statistics and every page marked all-visible, as autovacuum leaves them, so that
// index-only scans read the index alone. The test server commits without waiting for its log, and
// VACUUM cannot mark a page all-visible while the commit of a row on it is not yet on disk: one
// VACUUM right after the fill leaves the map empty. So the tables are vacuumed again until the map
// is whole (the server writes its log within a second). On SQLite nothing: the programs never
// gather statistics there, so a clerk's file has none either.
#include "db/Sql.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QStringList>
#include <QThread>
#include <cstdio>

namespace bench {

// The tables of the connection's schema whose map is not yet whole, with their pages, seen and
// all-visible, as pg_class holds them.
struct Unsettled
{
    QStringList tables;
    qint64 pages = 0, allVisible = 0;
};

inline Unsettled unsettledTables(const QSqlDatabase& conn)
{
    Unsettled u;
    QSqlQuery q = db::exec(conn, "SELECT c.relname, c.relpages, c.relallvisible FROM pg_class c "
                                 "JOIN pg_namespace n ON n.oid = c.relnamespace "
                                 "WHERE c.relkind = 'r' AND n.nspname = current_schema()");
    while (q.next()) {
        u.pages += q.value(1).toLongLong();
        u.allVisible += q.value(2).toLongLong();
        if (q.value(2).toLongLong() < q.value(1).toLongLong())
            u.tables << q.value(0).toString();
    }
    return u;
}

inline void settle(const QSqlDatabase& conn, int maxSeconds = 60)
{
    if (db::backendOf(conn) != db::Backend::PostgreSQL)
        return;
    QElapsedTimer t;
    t.start();
    db::exec(conn, "VACUUM ANALYZE");
    Unsettled u = unsettledTables(conn);
    while (!u.tables.isEmpty() && t.elapsed() < maxSeconds * 1000) {
        QThread::msleep(200);
        for (const QString& table : std::as_const(u.tables))
            db::exec(conn, "VACUUM \"" + table + "\"");
        u = unsettledTables(conn);
    }
    std::printf("settled in %.1f s: %lld of %lld table pages all-visible%s\n", t.elapsed() / 1000.0, u.allVisible, u.pages,
                u.tables.isEmpty() ? "" : qPrintable(", not yet: " + u.tables.join(", ")));
    std::fflush(stdout);
}

} // namespace bench
