#include "KitTables.h"

#include "Encoder.h"
#include "Xwdeclr.h"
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

} // namespace KitTables
