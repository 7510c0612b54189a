#pragma once
#include "db/Connection.h"
#include "db/Sql.h"

#include <QSqlDatabase>
#include <QString>

// A table that only this connection still finds: the table is renamed and a temporary copy of it,
// which no other connection sees, stands in under its name. A read beside a window, on a
// connection of its own, then fails while the window's own reads go on.
inline void hideFromOtherConnections(const QSqlDatabase& conn, const QString& table)
{
    const QString name = db::quoteName(conn, table);
    const QString away = db::quoteName(conn, table + "_away");
    db::exec(conn, "ALTER TABLE " + name + " RENAME TO " + away);
    db::exec(conn, "CREATE TEMPORARY TABLE " + name + " AS SELECT * FROM " + away);
}
