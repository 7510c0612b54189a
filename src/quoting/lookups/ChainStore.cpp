/*
 * Reads the chain table for the chain lookup. The three pick lists are read through DistinctValues
 * from one shared description in pickLists(), so the single lists, the combined read and its
 * statement all use the same columns and comparisons. The lookups by maker, part or standard build
 * equality tests through where().
 */
#include "ChainStore.h"

#include "DistinctValues.h"
#include "db/ChainsDataTable.h"
#include "db/Sql.h"

namespace ChainStore {

namespace ch = db::chainsdata;

namespace {

// Builds a statement of the form "SELECT … FROM ChainsData WHERE a AND b". Each pair gives one
// test, and keyEquals appends that test's value to params. The placeholders and params therefore
// line up only while the tests are added in list order.
db::RecordSet where(const QSqlDatabase& conn, const QString& select, const QList<QPair<QString, QString>>& equal)
{
    QVariantList params;
    QStringList tests;
    // Parameters go in the order of the conditions.
    for (const auto& [column, value] : equal)
        tests << db::keyEquals(conn, column, value, params);
    return db::select(conn, db::sqlText(conn, select + " FROM {ChainsData} WHERE ") + tests.join(" AND "), params);
}

// The makers and standards are few (read by index steps), the bulk chain numbers thousands.
QList<DistinctValues::List> pickLists()
{
    return {{ch::OEM}, {ch::Bulk_chain_P_N, DistinctValues::Compare::Many}, {ch::ANSI_standard}};
}

} // namespace

db::RecordSet makers(const QSqlDatabase& conn)
{
    // Index 0 of pickLists() is the maker list, 1 the bulk part numbers and 2 the ANSI standards.
    // lists() unpacks read[0..2] in that same order, so the order must not change.
    return DistinctValues::read(conn, ch::table, {pickLists()[0]}).constFirst();
}

db::RecordSet bulkPartNumbers(const QSqlDatabase& conn)
{
    return DistinctValues::read(conn, ch::table, {pickLists()[1]}).constFirst();
}

db::RecordSet ansiStandards(const QSqlDatabase& conn)
{
    return DistinctValues::read(conn, ch::table, {pickLists()[2]}).constFirst();
}

Lists lists(const QSqlDatabase& conn)
{
    const QList<db::RecordSet> read = DistinctValues::read(conn, ch::table, pickLists());
    return {read[0], read[1], read[2]};
}

QString listsStatement(const QSqlDatabase& conn)
{
    return DistinctValues::statement(conn, ch::table, pickLists());
}

db::RecordSet makerPartNumbers(const QSqlDatabase& conn, const QString& maker)
{
    return where(conn, "SELECT {Lift chain P/N}", {{ch::OEM, maker}});
}

db::RecordSet byMakerPart(const QSqlDatabase& conn, const QString& maker, const QString& part)
{
    return where(conn, "SELECT *", {{ch::OEM, maker}, {ch::Lift_chain_P_N, part}});
}

db::RecordSet byBulkPartNumber(const QSqlDatabase& conn, const QString& part)
{
    return where(conn, "SELECT *", {{ch::Bulk_chain_P_N, part}});
}

db::RecordSet byAnsiStandard(const QSqlDatabase& conn, const QString& standard)
{
    return where(conn, "SELECT *", {{ch::ANSI_standard, standard}});
}

} // namespace ChainStore
