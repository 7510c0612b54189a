/*
 * Each function passes its text, with the braced names, to db::sqlText for the connection and runs
 * the result with db::select, so the queries only read the dealer tables.
 */
#include "DealerStore.h"

#include "db/Sql.h"

namespace DealerStore {

db::RecordSet Record(const QSqlDatabase& conn)
{
    return db::select(conn, db::sqlText(conn, "SELECT * FROM {DLRDATA} ORDER BY {ID}"));
}

db::RecordSet LineItems(const QSqlDatabase& conn)
{
    return db::select(
        conn, db::sqlText(conn, "SELECT {Mfr}, {PartNum}, {Descrip}, {Price} FROM {DealerLineItems} ORDER BY {Descrip}"));
}

db::RecordSet LineItemPrice(const QSqlDatabase& conn, const QString& mfr, const QString& partNum)
{
    // The two values bind in order: mfr to the first ?, partNum to the second.
    return db::select(conn, db::sqlText(conn, "SELECT {Price} FROM {DealerLineItems} WHERE {Mfr} = ? AND {PartNum} = ?"),
                      {mfr, partNum});
}

} // namespace DealerStore
