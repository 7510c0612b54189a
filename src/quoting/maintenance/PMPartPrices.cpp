#include "PMPartPrices.h"
#include "PMBudgetRows.h"

#include "XwFormat.h"
#include "Xwdeclr.h"
#include "db/DealerPMPartsTable.h"
#include "db/PriceOEMTable.h"
#include "db/Sql.h"

namespace PMPartPrices {

namespace {

// The key lookups name a hundred part numbers per statement.
constexpr int PartsPerStatement = 100;

// Prices of part numbers in a price table (first row per part number), by comparedKey.
PMPricing::Prices lookUpPrices(const QSqlDatabase& conn, const QString& table, const QString& partColumn,
                               const QString& priceColumn, const QString& makerColumn, const QString& maker,
                               const QStringList& parts)
{
    PMPricing::Prices prices;
    for (int from = 0; from < parts.size(); from += PartsPerStatement) {
        QVariantList params;
        QStringList tests;
        // The maker in every term: each term is then one index range of its own.
        for (const QString& part : parts.mid(from, PartsPerStatement)) {
            QString test;
            if (!makerColumn.isEmpty()) {
                test = "{" + makerColumn + "} = ? AND ";
                params << maker;
            }
            tests << "(" + test + db::keyEquals(conn, partColumn, part, params) + ")";
        }
        const QString where = tests.join(" OR ");
        const db::RecordSet rs = db::select(
            conn, db::sqlText(conn, "SELECT {" + partColumn + "}, {" + priceColumn + "} FROM {" + table + "} WHERE " + where),
            params);
        for (int r = 0; r < rs.rowCount(); ++r) {
            const QString key = PMBudgetRows::comparedKey(rs.row(r).value(0).toString());
            if (!prices.contains(key))
                prices.insert(key, Xwdeclr::ParseAmount(XwFormat::fieldText(rs.row(r).value(1))));
        }
    }
    return prices;
}

} // namespace

PMPricing::Prices priceList(const QSqlDatabase& conn, const QString& maker, const QStringList& parts)
{
    namespace p = db::priceoem;
    return lookUpPrices(conn, p::table, p::PartNo, p::Price, p::Mfr, maker, parts);
}

PMPricing::Prices dealerList(const QSqlDatabase& conn, const QStringList& parts)
{
    namespace d = db::dealerpmparts;
    return lookUpPrices(conn, d::table, d::PartNo, d::Price, QString(), QString(), parts);
}

} // namespace PMPartPrices
