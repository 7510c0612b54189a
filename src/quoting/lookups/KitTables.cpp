/*
 * Reads the kit tables (chart, contents, brands and types) for the kit lookup. Text tests go
 * through sameText, asStored and exactly, which compare letter case on both backends. scrambled
 * and unscrambled use the shared kit encoder at whatever step was last set on it, such as the step
 * GetEncodeRate sets.
 */
#include "KitTables.h"
#include "DistinctValues.h"

#include "Encoder.h"
#include "Xwdeclr.h"
#include "db/DbError.h"
#include "db/Sql.h"
#include "db/VktChartTable.h"
#include "db/VktContentsTable.h"

namespace KitTables {

QString scrambled(const QString& text)
{
    // The encoder is shared, so each call sets the direction again instead of relying on the last
    // caller.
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
    // On PostgreSQL both sides are cast to text. On SQLite, BINARY collation on one operand makes
    // the whole comparison case-sensitive.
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
    // Left-pads with zeros to seven characters, so "123" becomes "0000123". Texts of seven or more
    // characters are returned unchanged.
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
        // setValue writes to the current row, so each row is positioned first. moveFirst
        // afterwards hands back the set at its start.
        rs.setPosition(r);
        rs.setValue(c::Part_No, unscrambled(rs.text(c::Part_No)));
    }
    rs.moveFirst();
    return rs;
}

db::RecordSet kitMakers(const QSqlDatabase& conn)
{
    return DistinctValues::read(conn, db::vktchart::table, db::vktchart::MFR, DistinctValues::Compare::AsStored);
}

db::RecordSet brands(const QSqlDatabase& conn)
{
    return db::select(conn, db::sqlText(conn, "SELECT {Code}, {Brand Name} FROM {VKTbrand}"));
}

db::RecordSet brandCode(const QSqlDatabase& conn, const QString& name)
{
    return db::select(conn, db::sqlText(conn, "SELECT {Code} FROM {VKTbrand} WHERE " + exactly(conn, "Brand Name")), {name});
}

db::RecordSet models(const QSqlDatabase& conn, const QString& maker)
{
    return db::select(conn,
                      "SELECT DISTINCT " + asStored(conn, "Model") + db::sqlText(conn, " FROM {VKTchart} WHERE " + exactly(conn, "MFR")),
                      {maker});
}

db::RecordSet typeCodes(const QSqlDatabase& conn, const QString& maker, const QString& model)
{
    return db::select(conn,
                      db::sqlText(conn, "SELECT DISTINCT {VktCode} FROM {VKTchart} WHERE " + exactly(conn, "MFR") + " AND "
                                            + exactly(conn, "Model")),
                      {maker, model});
}

db::RecordSet typesOfCodes(const QSqlDatabase& conn, const QVariantList& codes)
{
    // There is one placeholder per code, bound in list order.
    const QStringList marks(codes.size(), QStringLiteral("?"));
    return db::select(conn, db::sqlText(conn, "SELECT {VktType} FROM {VKTtypes} WHERE {VktCode} IN (" + marks.join(", ") + ")"),
                      codes);
}

db::RecordSet typeCode(const QSqlDatabase& conn, const QString& type)
{
    return db::select(conn, db::sqlText(conn, "SELECT {VktCode} FROM {VKTtypes} WHERE " + exactly(conn, "VktType")), {type});
}

db::RecordSet kits(const QSqlDatabase& conn, const QString& maker, const QString& model, qint16 code)
{
    // Parameters bind in the order of the tests: maker, then model, then code.
    return db::select(conn,
                      db::sqlText(conn, "SELECT {Series}, {Type}, {Kit No}, {Comments} FROM {VKTchart} WHERE " + exactly(conn, "MFR")
                                            + " AND " + exactly(conn, "Model") + " AND {VktCode} = ? ORDER BY {Series}, {Kit No}"),
                      {maker, model, code});
}

QStringList kitsHolding(const QSqlDatabase& conn, const QString& part)
{
    // The part is compared exactly as given, so it must be in the stored form that contents
    // unscrambles.
    const db::RecordSet rs = db::select(
        conn, db::sqlText(conn, "SELECT DISTINCT {Kit Number} FROM {VKTcontents} WHERE " + exactly(conn, "Part No") + " ORDER BY {Kit Number}"),
        {part});
    QStringList kits;
    for (int r = 0; r < rs.rowCount(); ++r)
        kits << rs.row(r).value(0).toString();
    return kits;
}

db::RecordSet kitRows(const QSqlDatabase& conn, const QString& kitNumber)
{
    // Joins the chart's MFR case-sensitively to VKTbrand's Code to show the brand name. LTRIM
    // strips leading zeros from Kit No, so kitNumber must come without them, for example "123",
    // not "0000123".
    return db::select(
        conn,
        db::sqlText(conn,
                    "SELECT b.{Brand Name}, c.{Model}, c.{Series}, t.{VktType}, c.{Type}, c.{Kit No}, c.{Comments} "
                    "FROM {VKTchart} c JOIN {VKTtypes} t ON c.{VktCode} = t.{VktCode} "
                    "JOIN {VKTbrand} b ON "
                        + sameText(conn, "c." + db::quoteName(conn, "MFR"), "b." + db::quoteName(conn, "Code"))
                        + " WHERE LTRIM(c.{Kit No}, '0') = ? ORDER BY c.{Series}"),
        {kitNumber});
}

} // namespace KitTables
