#pragma once
#include "RecordSet.h"

#include <QHash>
#include <QSqlDatabase>
#include <QStringList>
#include <optional>

namespace db {

// The original database's kv_ procedures, kept by their names as routines of the data layer so
// that they behave the same on every backend:
//   kv_<table>_UPDATE  one "@column" parameter per column and @CONCUR_TS; an empty key inserts
//                      the row, otherwise the row is updated only while its row version matches;
//                      reports the rows affected.
//   kv_<table>_DELETE  "@<key>" and @CONCUR_TS; deletes only when both match; returns 0 on success.
//   kv_<table>_INSERT  one "@column" parameter per column but the key; inserts the row and
//                      reports the key the database gave it (Result::key).
//   kv_<table>_GetEmpty  an empty record of the table.
// and the search procedures qryPatternInTruck, qryContactLikeSegment, qryPatternInBrand and
// qryPatternInSeriesCode.
// Parameter 0 is the return value, as the callers expect.
class StoredProcedures
{
public:
    // Parameter names of a procedure, "@RETURN_VALUE" first. Throws DbError for an unknown one.
    static QStringList parameters(const QString& procedure);

    struct Result
    {
        int rowsAffected = 0;
        int returnValue = 0;
        QVariant key;       // the row's key after an update procedure wrote it
        QVariant concurTs;  // its row version after the write
    };
    // Values keyed by parameter name (case-blind, with or without "@"); a parameter left out is
    // sent without a value, which leaves that column as it is.
    static Result call(const QSqlDatabase& db, const QString& procedure,
                       const QHash<QString, QVariant>& values);

    static RecordSet getEmpty(const QSqlDatabase& db, const QString& table);

    // A search procedure: every column of the rows whose searched text is like the procedure's
    // one parameter, a LIKE pattern in which a backslash makes the next character literal (see
    // likeContaining). Throws DbError for an unknown procedure or a missing parameter.
    static RecordSet search(const QSqlDatabase& db, const QString& procedure,
                            const QHash<QString, QVariant>& values);
    // "%", the text with its wildcards and backslashes made literal, "%".
    static QString likeContaining(const QString& text);
};

} // namespace db
