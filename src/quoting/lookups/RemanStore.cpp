#include "RemanStore.h"

#include "db/RemanTable.h"
#include "db/Sql.h"
#include "db/StoredProcedures.h"

namespace RemanStore {

db::RecordSet containing(const QSqlDatabase& conn, Column column, const QString& text)
{
    const QString name = db::quoteName(conn, column == Column::RemanNumber ? db::reman::PN : db::reman::StatusInfo);
    // Every column: the cost is read as the table's fourth.
    return db::select(conn, db::sqlText(conn, "SELECT * FROM {REMAN} WHERE ") + name + db::sqlText(conn, " LIKE ? ESCAPE '\\' ORDER BY {PN}"),
                      {db::StoredProcedures::likeContaining(text)});
}

} // namespace RemanStore
