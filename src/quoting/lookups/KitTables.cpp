#include "KitTables.h"

#include "Encoder.h"
#include "XwSupprt.h"
#include "Xwdeclr.h"
#include "db/DbError.h"
#include "platform/MessageBoxes.h"
#include "platform/Sheet.h"
#include "db/Sql.h"
#include "db/VktContentsTable.h"

namespace KitTables {

QString scrambled(const QString& text)
{
    Encoder& e = Xwdeclr::KitEncoder();
    e.setEncode(true);
    e.setInpString(text);
    return e.OutString();
}

QString unscrambled(const QString& text)
{
    Encoder& e = Xwdeclr::KitEncoder();
    e.setEncode(false);
    e.setInpString(text);
    return e.OutString();
}

QString sameText(const QSqlDatabase& conn, const QString& left, const QString& right)
{
    if (db::backendOf(conn) == db::Backend::PostgreSQL)
        return "CAST(" + left + " AS text) = CAST(" + right + " AS text)";
    return left + " = " + right + " COLLATE BINARY";
}

QString asStored(const QSqlDatabase& conn, const QString& column)
{
    const QString name = db::quoteName(conn, column);
    if (db::backendOf(conn) == db::Backend::PostgreSQL)
        return "CAST(" + name + " AS text)";
    return name + " COLLATE BINARY";
}

QString exactly(const QSqlDatabase& conn, const QString& column)
{
    return sameText(conn, db::quoteName(conn, column), QStringLiteral("?"));
}

QString paddedKitNumber(const QString& kit)
{
    return kit.size() >= 7 ? kit : QString(7 - kit.size(), QLatin1Char('0')) + kit;
}

db::RecordSet contents(const QSqlDatabase& conn, const QString& kit)
{
    namespace c = db::vktcontents;
    db::RecordSet rs = db::select(
        conn,
        db::sqlText(conn, "SELECT DISTINCT {Part No}, {Description}, {Qty} FROM {VKTcontents} WHERE {Kit Number} = ? "
                          "ORDER BY {Part No}"),
        {qint64(Xwdeclr::ParseAmount(kit))});
    for (int r = 0; r < rs.rowCount(); ++r) {
        rs.setPosition(r);
        rs.setValue(c::Part_No, unscrambled(rs.text(c::Part_No)));
    }
    rs.moveFirst();
    return rs;
}

bool fillContents(platform::Sheet& grid, QString& kit)
{
    try {
        db::RecordSet rows = contents(Xwdeclr::DbConnection(), kit);
        if (rows.isEmpty()) {
            platform::msgBox(QStringLiteral("Kit componets not listed in database"));
            kit = QStringLiteral("0");
            return false;
        }
        XwSupprt::ClearSpread(grid);
        Xwdeclr::AppendGridRows(grid, rows);
        grid.setRowCount(rows.rowCount());
        return true;
    } catch (const db::DbError& e) {
        showError(e);
        return false;
    }
}

void showError(const db::DbError& e)
{
    platform::msgBox(QStringLiteral("Error %1  %2").arg(e.number()).arg(e.description()));
}

} // namespace KitTables
