#pragma once
#include "db/Connection.h"
#include "db/Sql.h"
#include "db/StoredProcedures.h"

#include <QSqlDatabase>

namespace customers {

// The connection a data-access class works on: the one it is given, else the program's.
inline QSqlDatabase dataConnection(const QSqlDatabase& given)
{
    return given.isValid() ? given : db::programConnection();
}

// A fetcher's list: every row, by the ordered statement, when no pattern is given; else the rows its
// search procedure finds with the pattern anywhere in the searched text.
inline db::RecordSet listOrSearch(const QSqlDatabase& db, const QString& pattern, const QString& allInOrder,
                                  const QString& procedure, const QString& parameter)
{
    if (pattern.isEmpty())
        return db::select(db, db::sqlText(db, allInOrder));
    return db::StoredProcedures::search(db, procedure, {{parameter, db::StoredProcedures::likeContaining(pattern)}});
}

} // namespace customers
